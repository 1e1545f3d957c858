#pragma once
// One source of a named virtual axis or button. Several bindings may share a name; the one with the
// largest magnitude wins, and a button is held while any of its bindings' positive keys is held.
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace platform {

enum class AxisType {
    Keys = 0,            // negative/positive keys, smoothed by sensitivity (toward ±1) and gravity (back to 0)
    MouseMovement = 1,   // this frame's mouse motion in pixels (axis 0 x, 1 y up, 2 wheel notches) × sensitivity
    ControllerAxis = 2,  // a controller axis (see ControllerAxis) past the dead zone, × sensitivity
};

// Controller axes in the standard controller layout. Stick y is positive upward here.
enum class ControllerAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, LeftTrigger = 4, RightTrigger = 5, Count };

struct AxisBinding {
    std::string name;
    AxisType type = AxisType::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float gravity = 3.f;      // units per second back toward 0 when no key is held
    float dead = 0.001f;      // controller: values below this read 0 (the rest is rescaled to 0..1)
    float sensitivity = 3.f;  // keys: units per second toward the target; others: scale
    bool snap = false;        // keys: jump to 0 first when the opposite key is pressed
    bool invert = false;
    int axis = 0;             // MouseMovement: 0 x, 1 y, 2 wheel; ControllerAxis: a ControllerAxis value
    bool perSecond = false;   // ControllerAxis: the value is a rate, scaled by the frame time (a stick that looks around)
};

// The default set: mouse look, WASD and arrows, wheel, Fire1/Fire2/Jump/Submit/Cancel, and the controller.
// Look axes per mouse count on the desktop. With the view's default sensitivity (15) a count turns
// it 0.033 degrees: a full turn is about 10,900 counts, 35 cm of an 800-dpi mouse, as in PC shooters.
inline constexpr float kDesktopMouseLook = 0.0022f;
// The wheel axis per notch.
inline constexpr float kMouseWheelStep = 0.1f;

std::vector<AxisBinding> DefaultAxisBindings();

// One frame of a key axis: moves `value` toward `target` (−1, 0 or 1) as the binding says.
float StepKeyAxis(float value, float target, const AxisBinding& b, float dt);

// A controller reading in [−1, 1] with the dead zone cut out and the rest rescaled to fill [0, 1].
float ApplyDeadZone(float v, float dead);

}  // namespace platform
