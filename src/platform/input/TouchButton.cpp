#include "platform/input/TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform {

void TouchButton::OnEnable() {
    if (Engine* e = Engine::Current()) InputSystem::Attach(*e);
    InputSystem::AddControl(this);
}

void TouchButton::OnDisable() {
    InputSystem::RemoveControl(this);
    Release();
}

void TouchButton::Release() {
    fingerId_ = -1;
    pressed_ = false;
}

void TouchButton::Evaluate(const std::vector<Touch>& touches, ControlOutput& out) {
    const Touch* t = FollowFinger(touches, fingerId_, rect);
    // Sliding off lets go: the finger stays followed but the button is up until it slides back.
    pressed_ = t && !IsTouchOver(t->phase) && rect.Contains(t->position);
    out.Button(button, pressed_);
}

}  // namespace platform
