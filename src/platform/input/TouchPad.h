#pragma once
// An on-screen look pad: a finger that goes down inside `rect` and drags feeds its movement (pixels per
// frame, y up, × sensitivity) to two named axes, like mouse motion.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/input/OnScreenControl.h"

namespace platform {

class TouchPad : public Behaviour, public OnScreenControl {
public:
    Rect rect;  // pixels, origin bottom left
    float sensitivity = 0.1f;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    Vector2 value() const { return value_; }
    bool pressed() const { return fingerId_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Evaluate(const std::vector<Touch>& touches, ControlOutput& out) override;
    void Release() override;

    static void Reflect(TypeBuilder<TouchPad>& t) {
        t.field("rect", &TouchPad::rect)
            .field("sensitivity", &TouchPad::sensitivity)
            .field("horizontalAxis", &TouchPad::horizontalAxis)
            .field("verticalAxis", &TouchPad::verticalAxis);
    }

private:
    int fingerId_ = -1;
    Vector2 value_{0, 0};
};

}  // namespace platform
