#pragma once
// The input state behind the Input statics: keyboard, mouse, touches, controllers, virtual axes and
// on-screen controls. Platform events and the test feed queue up; BeginFrame() turns the queue into
// one frame of state. Edges (key down/up, button down/up, touch Began/Ended) last exactly one frame.
//
// Wiring in the app: Attach(engine) once (runs BeginFrame from engine.hooks.input), pass every SDL
// event to HandleSdlEvent, keep SetScreenSize current, and call ApplyCursorToSdl(window) once a frame.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class Engine;
class OnScreenControl;

// A controller vibration: motor strengths in [0, 1] for this long.
struct RumbleRequest {
    float low = 0.f, high = 0.f, seconds = 0.f;
};

class InputSystem {
public:
    // --- wiring --------------------------------------------------------------------------------
    // Runs BeginFrame from the engine's input hook (once per engine; safe to call again). A new
    // engine starts from a clean input state; bindings and settings stay.
    static void Attach(Engine& engine);
    // Queues one SDL event (keyboard, mouse, wheel, finger, game controller, window focus and size).
    static void HandleSdlEvent(const SDL_Event& event);
    // Makes one frame from the queued events, reading the frame time from Time.
    static void BeginFrame();
    // The same with explicit unscaled frame seconds and a clock (seconds), for use without the engine.
    static void BeginFrame(float unscaledDeltaTime, double now);
    // Applies Cursor::visible and Cursor::lockState to SDL when they changed (window may be null).
    static void ApplyCursorToSdl(SDL_Window* window);

    // Screen size in pixels; touches and the mouse are reported against it. `pixelsPerPoint` converts
    // SDL window coordinates to pixels on high-density displays.
    static void SetScreenSize(int width, int height, float pixelsPerPoint = 1.f);
    static Vector2 screenSize();

    // Forgets all state and queued events; bindings and settings stay.
    static void ClearState();
    // The player's own hands on the platform path, counted since start (the feed and replays never
    // count): presses of keys, mouse buttons, fingers and controller buttons and wheel turns; and
    // pointer, finger or stick motion. Compare two readings to see whether anyone touched anything.
    static uint64_t platformPresses();
    static uint64_t platformMotions();
    // ClearState plus default bindings and settings, and no on-screen controls (for tests).
    static void Reset();

    // --- virtual feed (takes effect at the next BeginFrame, in order with platform events) ----------
    static void SetKey(KeyCode key, bool down);
    // Adds mouse motion in pixels (y up) to the coming frame.
    static void SetMouseDelta(Vector2 pixels);
    // Moves the pointer to a position in pixels (origin bottom left) without producing motion.
    static void SetMousePosition(Vector2 pixels);
    // Adds wheel notches (positive away from the user) to the coming frame.
    static void ScrollWheel(float notches);
    // A named button held from the feed (alongside its keys and on-screen buttons).
    static void PressButton(const std::string& name);
    static void ReleaseButton(const std::string& name);
    // Fingers of the feed, by the caller's own id; positions in pixels, origin bottom left.
    static void BeginTouch(int id, Vector2 position);
    static void MoveTouch(int id, Vector2 position);
    static void EndTouch(int id, bool canceled = false);
    // A controller axis of a virtual controller, in [−1, 1] (stick y positive upward).
    static void SetControllerAxis(ControllerAxis axis, float value);
    // A button of the virtual controller in the standard layout (SDL's numbering: 0 A, 1 B, 2 X,
    // 3 Y, 9 left shoulder, 10 right shoulder, ...).
    static void SetControllerButton(int button, bool down);
    // GetAxis and GetAxisRaw of `name` read `value` from now on, until cleared.
    static void SetAxisOverride(const std::string& name, float value);
    static void ClearAxisOverride(const std::string& name);
    static void ClearAxisOverrides();
    // Device acceleration in g; stays zero on desktop.
    static void SetAcceleration(Vector3 g);

    // --- recording and replay ------------------------------------------------------------------
    // While recording, every event that reaches the feed or comes from the platform is kept, frame
    // by frame. (Axis overrides and acceleration are test settings, not events, and are not kept.)
    static void SetRecording(bool on);
    // The events the last BeginFrame consumed, encoded as text ("[]" when none).
    static std::string RecordedFrameEvents();
    // Queues one frame's recorded events for the next BeginFrame, as they first arrived. A malformed
    // frame is refused whole with `error`.
    static bool QueueRecordedEvents(const std::string& encoded, std::string& error);
    // Whether parsed JSON is one frame's recorded events (every number in the range it is read into).
    static bool CheckRecordedEvents(const nlohmann::json& events, std::string& error);
    // --- output --------------------------------------------------------------------------------
    // Vibrates every connected controller that has motors; others are left alone. The last
    // request and the number of requests are kept for tests.
    static void Rumble(float low, float high, float seconds);
    static RumbleRequest lastRumble();
    static int rumbleCount();

    // --- settings ------------------------------------------------------------------------------
    // Desktop testing of touch controls: the left mouse button becomes a finger, and the mouse
    // no longer feeds Mouse0 or the mouse axes.
    static void SetMouseAsTouch(bool on);
    static bool mouseAsTouch();
    // The bindings of the named axes and buttons; edit in place or replace.
    static std::vector<AxisBinding>& bindings();
    static void SetBindings(std::vector<AxisBinding> bindings);

    // --- on-screen controls --------------------------------------------------------------------
    static void AddControl(OnScreenControl* control);
    static void RemoveControl(OnScreenControl* control);

    // --- the frame's state (the Input statics read these) ----------------------------------------
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static const std::vector<Touch>& touches();
    static Vector3 acceleration();
};

}  // namespace platform
