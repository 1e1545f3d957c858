#pragma once
// While enabled, the left mouse button acts as a finger, so touch controls can be tried on desktop.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

class MouseAsTouch : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
