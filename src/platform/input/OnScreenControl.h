#pragma once
// Something on the screen that turns touches into virtual axes and buttons (sticks, pads, buttons).
// Registered controls are evaluated once per frame, after the frame's touches are known and before
// any game code reads input, so their values never lag a frame behind.
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/Touch.h"

namespace platform {

// What the controls produce in one frame. Of several values for one axis the largest in magnitude wins.
class ControlOutput {
public:
    void Axis(const std::string& name, float value) {
        auto [it, added] = axes_.try_emplace(name, value);
        if (!added && std::abs(value) > std::abs(it->second)) it->second = value;
    }
    // Report every frame, pressed or not, so the name is known while released.
    void Button(const std::string& name, bool pressed) { buttons_[name] |= pressed; }

    const std::unordered_map<std::string, float>& axes() const { return axes_; }
    const std::unordered_map<std::string, bool>& buttons() const { return buttons_; }
    void Clear() {
        axes_.clear();
        buttons_.clear();
    }

private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, bool> buttons_;
};

class OnScreenControl {
public:
    virtual ~OnScreenControl();
    // Once per frame with the frame's touches (positions in pixels, origin bottom left).
    virtual void Evaluate(const std::vector<Touch>& touches, ControlOutput& out) = 0;
    // Forget any finger being followed (the control was switched off or input was reset).
    virtual void Release() {}
};

// Follows one finger: the first that goes down inside `rect` (pixels, origin bottom left) while no finger
// is followed. Returns the followed touch this frame, or null; on the frame it ends, returns it one last
// time and lets go.
inline const Touch* FollowFinger(const std::vector<Touch>& touches, int& fingerId, const Rect& rect) {
    if (fingerId >= 0) {
        for (const Touch& t : touches) {
            if (t.fingerId != fingerId) continue;
            if (IsTouchOver(t.phase)) fingerId = -1;
            return &t;
        }
        fingerId = -1;  // lost without an end (input was cleared)
    }
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began && rect.Contains(t.position)) {
            fingerId = t.fingerId;
            return &t;
        }
    }
    return nullptr;
}

}  // namespace platform
