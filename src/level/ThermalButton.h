#pragma once
// Sits on the thermal button: a click hands the pressed button to the live
// level controller (scene bindings cannot pass an object, and the controller
// needs the button to lock and unlock it).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class ThermalButton : public platform::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
