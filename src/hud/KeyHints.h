#pragma once
// A line of the keys a desktop player needs in a level (reload, switch rifle, hold breath, pause),
// written from the bindings as they are now, so a rebound key reads right.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class KeyHints : public platform::Behaviour {
public:
    void Update() override;
    static std::string Line();
    static void Reflect(platform::TypeBuilder<KeyHints>&) {}

private:
    std::string shown_;
};

}  // namespace game
