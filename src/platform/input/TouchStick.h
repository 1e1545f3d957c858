#pragma once
// An on-screen stick: a finger that goes down inside `rect` steers it until lifted. Its offset from the
// rect's centre, divided by `radius` and clamped to length 1, feeds two named axes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/input/OnScreenControl.h"

namespace platform {

class TouchStick : public Behaviour, public OnScreenControl {
public:
    Rect rect;                  // pixels, origin bottom left
    float radius = 0.f;         // pixels for full tilt; 0 = half the rect's smaller side
    float deadZone = 0.f;       // tilt (0..1) below which the stick reads 0
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vector2 value() const { return value_; }
    bool pressed() const { return fingerId_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Evaluate(const std::vector<Touch>& touches, ControlOutput& out) override;
    void Release() override;

    static void Reflect(TypeBuilder<TouchStick>& t) {
        t.field("rect", &TouchStick::rect)
            .field("radius", &TouchStick::radius)
            .field("deadZone", &TouchStick::deadZone)
            .field("horizontalAxis", &TouchStick::horizontalAxis)
            .field("verticalAxis", &TouchStick::verticalAxis);
    }

private:
    int fingerId_ = -1;
    Vector2 value_{0, 0};
};

}  // namespace platform
