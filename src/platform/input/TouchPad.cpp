/*
 * Follows one finger and reports its scaled movement as two axis values each frame; both axes read
 * zero when no finger is followed.
 */
#include "platform/input/TouchPad.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform {

void TouchPad::OnEnable() {
    if (Engine* e = Engine::Current()) InputSystem::Attach(*e);
    InputSystem::AddControl(this);
}

void TouchPad::OnDisable() {
    InputSystem::RemoveControl(this);
    Release();
}

void TouchPad::Release() {
    fingerId_ = -1;
    value_ = {0, 0};
}

void TouchPad::Evaluate(const std::vector<Touch>& touches, ControlOutput& out) {
    const Touch* t = FollowFinger(touches, fingerId_, rect);
    // The touch is still returned on the frame it ends, so its last bit of movement counts.
    value_ = t ? t->deltaPosition * sensitivity : Vector2{0, 0};
    out.Axis(horizontalAxis, value_.x);
    out.Axis(verticalAxis, value_.y);
}

}  // namespace platform
