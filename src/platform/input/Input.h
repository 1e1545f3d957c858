#pragma once
// What game code reads: virtual axes and buttons by name, keys, the mouse, touches and acceleration.
// Values change only at the start of a frame (InputSystem::BeginFrame, run by the engine's input hook).
//
// Axes: "Horizontal", "Vertical" (WASD/arrows smoothed toward ±1; raw −1/0/1; left stick), "Mouse X",
// "Mouse Y" (this frame's mouse motion × 0.1; right stick), "Mouse ScrollWheel" (0.1 per notch).
// Buttons: "Fire1" (left mouse, right trigger), "Fire2" (right mouse, left trigger), "Jump" (Space, A),
// "Submit", "Cancel". On-screen controls add to the same names. An unknown name reads 0 and logs once.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

class Input {
public:
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool anyKey();
    static bool anyKeyDown();
    // Pixels, origin bottom left (z is 0).
    static Vector3 mousePosition();
    // Wheel notches this frame (y positive away from the user).
    static Vector2 mouseScrollDelta();
    static int touchCount();
    // Touch i of this frame, in the order the fingers went down; out of range gives an empty touch and an error.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // In g; zero on desktop.
    static Vector3 acceleration();
    // Vibrates the game controller, where it has motors: strengths in [0, 1] for `seconds`.
    static void Rumble(float low, float high, float seconds);
};

}  // namespace platform
