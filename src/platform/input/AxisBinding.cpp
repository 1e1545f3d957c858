#include "platform/input/AxisBinding.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

AxisBinding Keys(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    AxisBinding b;
    b.name = std::move(name);
    b.negative = neg;
    b.positive = pos;
    b.altNegative = altNeg;
    b.altPositive = altPos;
    b.snap = true;
    return b;
}

// Buttons answer at once: their axis value jumps to 0 or 1.
AxisBinding Button(std::string name, KeyCode pos, KeyCode altPos) {
    AxisBinding b = Keys(std::move(name), KeyCode::None, pos, KeyCode::None, altPos);
    // At 1000 units a second, a frame of 1 ms or longer already covers the whole way between 0 and
    // 1.
    b.gravity = 1000.f;
    b.sensitivity = 1000.f;
    b.snap = false;
    return b;
}

AxisBinding Mouse(std::string name, int axis, float perCount) {
    AxisBinding b;
    b.name = std::move(name);
    b.type = AxisType::MouseMovement;
    b.axis = axis;
    b.sensitivity = perCount;
    b.gravity = 0.f;
    b.dead = 0.f;
    return b;
}

AxisBinding Stick(std::string name, ControllerAxis axis, float sensitivity, bool perSecond) {
    AxisBinding b;
    b.name = std::move(name);
    b.type = AxisType::ControllerAxis;
    b.axis = static_cast<int>(axis);
    b.sensitivity = sensitivity;
    b.dead = 0.19f;
    b.gravity = 0.f;
    b.perSecond = perSecond;
    return b;
}

}  // namespace

std::vector<AxisBinding> DefaultAxisBindings() {
    using K = KeyCode;
    // The right stick at full tilt turns the view 10 look units a second (150 degrees a second at the
    // view's default sensitivity).
    constexpr float kStickLook = 10.f;
    return {
        Keys("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D),
        Keys("Vertical", K::DownArrow, K::UpArrow, K::S, K::W),
        Mouse("Mouse X", 0, kDesktopMouseLook),
        Mouse("Mouse Y", 1, kDesktopMouseLook),
        Mouse("Mouse ScrollWheel", 2, kMouseWheelStep),
        Button("Fire1", K::Mouse0, K::JoystickRightTrigger),
        Button("Fire2", K::Mouse1, K::JoystickLeftTrigger),
        Button("Jump", K::Space, K::JoystickButton0),
        Button("Submit", K::Return, K::KeypadEnter),
        Button("Submit", K::JoystickButton0, K::None),
        Button("Cancel", K::Escape, K::JoystickButton1),
        // Standard layout: X reloads, Y changes the rifle, the left shoulder holds the breath.
        Button("Reload", K::R, JoystickButton(2)),
        Button("Switch Gun", K::Q, JoystickButton(3)),
        Button("Hold Breath", K::LeftShift, JoystickButton(9)),
        // The thermal view where a level offers it; Back on a controller.
        Button("Thermal", K::T, JoystickButton(4)),
        // Pause and resume beside Esc; Start on a controller.
        Button("Pause", K::P, JoystickButton(6)),
        Stick("Horizontal", ControllerAxis::LeftX, 1.f, false),
        Stick("Vertical", ControllerAxis::LeftY, 1.f, false),
        Stick("Mouse X", ControllerAxis::RightX, kStickLook, true),
        Stick("Mouse Y", ControllerAxis::RightY, kStickLook, true),
    };
}

float StepKeyAxis(float value, float target, const AxisBinding& b, float dt) {
    if (target != 0.f) {
        // With snap, going from 0.8 toward -1 restarts at 0, so at sensitivity 3 and dt 0.1 the
        // result is -0.3 instead of 0.5.
        if (b.snap && value * target < 0.f) value = 0.f;
        float step = b.sensitivity * dt;
        return target > value ? std::min(target, value + step) : std::max(target, value - step);
    }
    float step = b.gravity * dt;
    // The clamp at 0 stops gravity from overshooting: 0.2 with a step of 0.3 ends at 0, not -0.1.
    return value > 0.f ? std::max(0.f, value - step) : std::min(0.f, value + step);
}

float ApplyDeadZone(float v, float dead) {
    v = std::clamp(v, -1.f, 1.f);
    float a = std::fabs(v);
    if (a <= dead) return 0.f;
    if (dead >= 1.f) return 0.f;
    // Rescaling avoids a jump at the edge of the dead zone. With dead 0.19, a reading of 0.595
    // gives 0.405 / 0.81 = 0.5, and 1 still gives 1.
    float scaled = (a - dead) / (1.f - dead);
    return v < 0.f ? -scaled : scaled;
}

}  // namespace platform
