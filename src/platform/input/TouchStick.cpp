/*
 * Follows one finger and turns its offset from the rect's centre into two axis values. Both are
 * still reported, as zero, when no finger is down.
 */
#include "platform/input/TouchStick.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform {

void TouchStick::OnEnable() {
    if (Engine* e = Engine::Current()) InputSystem::Attach(*e);
    InputSystem::AddControl(this);
}

void TouchStick::OnDisable() {
    InputSystem::RemoveControl(this);
    Release();
}

void TouchStick::Release() {
    fingerId_ = -1;
    value_ = {0, 0};
}

void TouchStick::Evaluate(const std::vector<Touch>& touches, ControlOutput& out) {
    value_ = {0, 0};
    const Touch* t = FollowFinger(touches, fingerId_, rect);
    if (t && !IsTouchOver(t->phase)) {
        Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        float r = radius > 0.f ? radius : std::min(rect.width, rect.height) * 0.5f;
        if (r > 0.f) {
            Vector2 v = (t->position - centre) / r;
            float len = glm::length(v);
            if (len > 1.f) v /= len;
            // The length from before the clamp is tested, and the output is not rescaled: with a
            // dead zone of 0.2, a tilt of 0.25 reads 0.25, not a value near 0.
            if (len > deadZone) value_ = v;
        }
    }
    out.Axis(horizontalAxis, value_.x);
    out.Axis(verticalAxis, value_.y);
}

}  // namespace platform
