#pragma once
// Sits on the thermal button: a click hands the pressed button to the live
// level controller (scene bindings cannot pass an object, and the controller
// needs the button to lock and unlock it). The "Thermal" key does what a click
// does, and the button's label names that key.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class ThermalButton : public platform::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    void Press();
    std::string shownKey_;
};

}  // namespace game
