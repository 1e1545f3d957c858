#pragma once
// Switches the analytics service on at start when the device is online and consent to adverts
// has been given, after the service checked its own dependencies on its own thread.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class QuillHandler : public platform::Behaviour {
public:
    static inline platform::Ref<QuillHandler> instance;

    bool isQuillEnabled = false;

    void Awake() override;
    void Start() override;

    static void Reflect(platform::TypeBuilder<QuillHandler>&) {}

private:
    platform::Coroutine Completion();
};

}  // namespace game
