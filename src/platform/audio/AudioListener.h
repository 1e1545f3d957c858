#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

// Where the sound is heard from: the backend's listener takes this object's pose each LateUpdate.
// With several enabled listeners the most recently enabled one is heard.
class AudioListener : public Behaviour {
public:
    // Pauses every source while set; they continue where they were once cleared.
    static inline bool pause = false;
    // Master volume in [0, 1].
    static inline float volume = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~AudioListener() override;

    static void Reflect(TypeBuilder<AudioListener>& t) {}

private:
    bool registered_ = false;
};

}  // namespace platform
