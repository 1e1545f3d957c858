/*
 * Gathers SDL events, scripted input and replayed recordings into one shared State and turns them,
 * once per frame, into the values that game code reads. Key, mouse, controller and named-button
 * events wait in a queue, while fingers go straight to the touch tracker. BeginFrame drains the
 * queue, advances the touches, lets the on-screen controls add their output and computes the named
 * axes and buttons last, because those read what the earlier steps left. The queries look up that
 * result, with axis overrides taking precedence. The screen size has to be set before platform
 * touches arrive, since it scales their positions.
 */
#include "platform/input/InputSystem.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <SDL_video.h>
#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/SdlKeyMap.h"
#include "platform/input/TouchTracker.h"

namespace platform {
namespace {

constexpr int kAxes = static_cast<int>(ControllerAxis::Count);
// SDL instance ids are not negative, so the scripted controller cannot collide with a real one in
// State::controllers.
constexpr int64_t kVirtualController = -1;
// Triggers press past half travel and release below 0.4, so a trigger resting near the middle does not chatter.
constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.4f;

// One queued input change. Which fields count depends on kind; the others keep their defaults but
// are still recorded.
struct Event {
    // Recordings store these as integers, so reordering them changes what an existing recording
    // means. ReleaseAll has to stay last: CheckRecordedEvents uses it as the upper bound.
    enum class Kind { Key, Button, MousePosition, MouseDelta, Scroll, ControllerAxis, ControllerRemoved, ReleaseAll };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string name;
    Vector2 v{0, 0};
    int64_t device = 0;
    // Marks a key that is a controller's button, so that ApplyKey also notes it under that device
    // and can release it when the device goes away.
    bool fromController = false;
    int axis = 0;
    float value = 0.f;
};

// Last known state of one controller, kept per device so that a removal releases just what that
// device held.
struct ControllerState {
    std::array<float, kAxes> axes{};
    std::bitset<kJoystickButtonCount> buttons;
};

// Result for one axis or button name after all its sources are merged. value is smoothed for key
// bindings, raw is not; prevHeld is last frame's held, from which down and up are derived.
struct NameState {
    float value = 0.f, raw = 0.f;
    bool held = false, prevHeld = false, down = false, up = false;
};

using KeyBits = std::bitset<kKeyCodeCount>;

struct State {
    // Settings (survive ClearState).
    std::vector<AxisBinding> bindings = DefaultAxisBindings();
    bool mouseAsTouch = false;
    int width = 0, height = 0;
    float pixelsPerPoint = 1.f;
    std::vector<OnScreenControl*> controls;
    Engine* engine = nullptr;
    // The input hook's lambda owns the token, so this expires when the hook is destroyed, even if
    // a later engine is built at the same address.
    std::weak_ptr<int> engineToken;  // expires with the engine's hooks
    bool cursorApplied = false;
    bool appliedVisible = true;
    CursorLockMode appliedLock = CursorLockMode::None;
    std::unordered_map<int32_t, SDL_GameController*> openControllers;
    bool warnedNoScreen = false;
    // The player's own input from the platform; never cleared, so callers compare counts.
    uint64_t platformPresses = 0, platformMotions = 0;

    // Runtime state.
    std::vector<Event> queue;
    // held carries over from frame to frame; down and up hold just this frame's changes and are
    // cleared by BeginFrame.
    KeyBits held, down, up;
    Vector2 mousePosition{0, 0}, mouseDelta{0, 0}, scroll{0, 0};
    TouchTracker touches;
    std::map<int64_t, ControllerState> controllers;
    // Named buttons pressed through PressButton. An entry stays after release with the value
    // false, so the name remains known to Lookup until ClearState.
    std::unordered_map<std::string, bool> virtualHeld;
    // Read directly by GetAxis and GetAxisRaw, so an override works from the moment it is set
    // rather than from the next frame.
    std::unordered_map<std::string, float> overrides;
    std::vector<float> smoothed;  // per binding
    std::unordered_map<std::string, NameState> names;
    std::unordered_set<std::string> warned;
    ControlOutput controlOut;
    Vector3 acceleration{0, 0, 0};

    // Recording: what reached the feed since the last frame, and what the last frame consumed.
    bool recording = false;
    nlohmann::json recordBuffer = nlohmann::json::array();
    nlohmann::json recordedFrame = nlohmann::json::array();
    RumbleRequest lastRumble;
    int rumbleCount = 0;
};

// Never destroyed: components may unregister from static destructors at exit.
State& S() {
    static State* s = new State();
    return *s;
}

// The single finger that the mouse plays in mouse-as-touch mode. Its own source keeps it apart
// from platform and virtual fingers.
const TouchTracker::Key kMouseFinger{TouchTracker::Source::Mouse, 0, 0};

// Every field, so a replay queues exactly the event that was recorded.
nlohmann::json Encode(const Event& e) {
    // The positions are the format: RecordedEventOk checks these 11 entries by index and
    // QueueRecordedEvents reads them back by index, so all three must change together.
    return {"q", static_cast<int>(e.kind), static_cast<int>(e.key), e.down, e.name, e.v.x, e.v.y, e.device,
            e.fromController, e.axis, e.value};
}

void Record(nlohmann::json entry) {
    if (S().recording) S().recordBuffer.push_back(std::move(entry));
}

// Entry point for new events. Recording comes first because the event is moved into the queue
// afterwards. Events that Drain puts off skip this function and go back to the queue directly;
// otherwise they would be recorded a second time.
void Queue(Event e) {
    Record(Encode(e));
    S().queue.push_back(std::move(e));
}

// Stored in recordings as 0 to 3, the range that RecordedEventOk accepts.
enum class TouchOp { Down, Move, Up, End };

// A finger from outside (the platform or the feed): recorded, then handed to the tracker.
void Finger(TouchOp op, TouchTracker::Key key, Vector2 p, bool canceled = false) {
    // Eight entries, again read back by index in QueueRecordedEvents.
    Record({"t", static_cast<int>(op), static_cast<int>(key.source), key.device, key.id, p.x, p.y, canceled});
    auto& t = S().touches;
    switch (op) {
    case TouchOp::Down: t.Down(key, p); break;
    case TouchOp::Move: t.Move(key, p); break;
    case TouchOp::Up: t.Up(key, p, canceled); break;
    // End carries no position: p is recorded but not passed on.
    case TouchOp::End: t.End(key, canceled); break;
    }
}

Event KeyEvent(KeyCode key, bool down, int64_t device = 0, bool fromController = false) {
    Event e{Event::Kind::Key};
    e.key = key;
    e.down = down;
    e.device = device;
    e.fromController = fromController;
    return e;
}

// Window coordinates have their origin at the top left and count points; the result has its origin
// at the bottom left and counts pixels. With a height of 1200 pixels and 2 pixels per point,
// window y 100 becomes 1200 - 200 = 1000.
Vector2 ToPixels(float windowX, float windowY) {
    auto& s = S();
    return {windowX * s.pixelsPerPoint, static_cast<float>(s.height) - windowY * s.pixelsPerPoint};
}

// One frame of queued events. A key or named button changes at most once per frame; a second change
// and everything after it for that key waits for the next frame, so a press and release that both
// arrive between two frames still reads as held for one frame.
class Drain {
public:
    explicit Drain(State& s) : s_(s) {}

    void Run() {
        std::vector<Event> pending;
        // Swapping leaves s_.queue empty, so events put off during this pass collect there for the
        // next frame, ahead of whatever arrives later. Iterating the queue itself would break as
        // soon as one was pushed back.
        pending.swap(s_.queue);
        for (auto& e : pending) Apply(e);
    }

private:
    void Apply(Event& e) {
        switch (e.kind) {
        case Event::Kind::Key: ApplyKey(e); break;
        case Event::Kind::Button: ApplyButton(e); break;
        case Event::Kind::MousePosition:
            s_.mousePosition = e.v;
            // Moves without the button pressed are not touches, so the finger follows only while
            // it is down.
            if (s_.mouseAsTouch && s_.touches.IsDown(kMouseFinger)) s_.touches.Move(kMouseFinger, e.v);
            break;
        case Event::Kind::MouseDelta:
            // In mouse-as-touch mode the motion belongs to the finger; counting it here too would
            // also drive the mouse axes.
            if (!s_.mouseAsTouch) s_.mouseDelta += e.v;
            break;
        case Event::Kind::Scroll: s_.scroll += e.v; break;
        case Event::Kind::ControllerAxis: ApplyControllerAxis(e); break;
        case Event::Kind::ControllerRemoved: {
            // A device that never sent an event has no entry and nothing to release.
            auto it = s_.controllers.find(e.device);
            if (it == s_.controllers.end()) break;
            for (int b = 0; b < kJoystickButtonCount; ++b)
                if (it->second.buttons[static_cast<size_t>(b)]) Synth(KeyEvent(JoystickButton(b), false, e.device, true));
            // Feeding zeros through the normal path lets the trigger axes release their keys,
            // since 0 is below kTriggerRelease. The entry is erased only afterwards, because both
            // loops still write to it.
            for (int a = 0; a < kAxes; ++a) {
                Event z{Event::Kind::ControllerAxis};
                z.device = e.device;
                z.axis = a;
                ApplyControllerAxis(z);
            }
            s_.controllers.erase(e.device);
            break;
        }
        case Event::Kind::ReleaseAll:
            // Goes through ApplyKey, so a key that already changed this frame is released in the
            // next one. Named buttons from PressButton are not affected.
            for (int k = 1; k < kKeyCodeCount; ++k)
                if (s_.held[static_cast<size_t>(k)]) Synth(KeyEvent(static_cast<KeyCode>(k), false));
            s_.touches.CancelAll();
            break;
        }
    }

    void Synth(Event e) { ApplyKey(e); }

    // Applies one key change, or puts it off to the next frame. For down, up, down of one key in a
    // single frame, the first down applies, the up blocks the key and is queued, and the second
    // down is queued behind it. The next frame applies the up and the third applies the last down,
    // so no press is lost.
    void ApplyKey(Event& e) {
        auto k = static_cast<size_t>(e.key);
        if (e.key == KeyCode::None || k >= static_cast<size_t>(kKeyCodeCount)) return;
        // The left button becomes a finger here and does not reach held, so GetKey(Mouse0) and
        // Fire1's mouse binding stay quiet in this mode. The tracker is called directly instead of
        // through Finger: the key event is already recorded, and replaying it produces the touch
        // again.
        if (e.key == KeyCode::Mouse0 && s_.mouseAsTouch && !blocked_[k]) {
            if (e.down)
                s_.touches.Down(kMouseFinger, s_.mousePosition);
            else
                s_.touches.Up(kMouseFinger, s_.mousePosition);
            return;
        }
        // An earlier change of this key is waiting, so this one must wait behind it to keep their
        // order.
        if (blocked_[k]) {
            s_.queue.push_back(e);
            return;
        }
        // Noted before the duplicate check below, because a second controller pressing a button
        // that is already held must still be remembered as holding it.
        if (e.fromController) {
            int b = static_cast<int>(e.key) - static_cast<int>(KeyCode::JoystickButton0);
            if (b >= 0 && b < kJoystickButtonCount) s_.controllers[e.device].buttons[static_cast<size_t>(b)] = e.down;
        }
        // Repeated presses and releases of a key that is not held create no edge.
        if (s_.held[k] == e.down) return;
        if (edged_[k]) {
            // Second change in this frame. Applying it now would clear held again before game code
            // could see it.
            blocked_[k] = true;
            s_.queue.push_back(e);
            return;
        }
        s_.held[k] = e.down;
        (e.down ? s_.down : s_.up)[k] = true;
        edged_[k] = true;
    }

    // Same one-change-per-frame rule as ApplyKey, tracked by name instead of key code.
    void ApplyButton(Event& e) {
        if (blockedNames_.count(e.name)) {
            s_.queue.push_back(e);
            return;
        }
        // Creates the entry as false on first use, so releasing an unknown name changes nothing
        // but makes the name known.
        bool& held = s_.virtualHeld[e.name];
        if (held == e.down) return;
        if (edgedNames_.count(e.name)) {
            blockedNames_.insert(e.name);
            s_.queue.push_back(e);
            return;
        }
        held = e.down;
        edgedNames_.insert(e.name);
    }

    void ApplyControllerAxis(Event& e) {
        // Recorded events may carry any int as axis, so the range is checked here before it is
        // used as an index.
        if (e.axis < 0 || e.axis >= kAxes) return;
        auto& c = s_.controllers[e.device];
        c.axes[static_cast<size_t>(e.axis)] = e.value;
        KeyCode trigger = e.axis == static_cast<int>(ControllerAxis::LeftTrigger)    ? KeyCode::JoystickLeftTrigger
                          : e.axis == static_cast<int>(ControllerAxis::RightTrigger) ? KeyCode::JoystickRightTrigger
                                                                                     : KeyCode::None;
        if (trigger == KeyCode::None) return;
        // The two thresholds leave a band where the key keeps its state: at 0.45 a pressed trigger
        // stays pressed and a released one stays released. Rising to 0.6 presses it, falling to
        // 0.3 releases it.
        bool isHeld = s_.held[static_cast<size_t>(trigger)];
        if (!isHeld && e.value > kTriggerPress) Synth(KeyEvent(trigger, true));
        if (isHeld && e.value < kTriggerRelease) Synth(KeyEvent(trigger, false));
    }

    State& s_;
    KeyBits edged_, blocked_;
    std::unordered_set<std::string> edgedNames_, blockedNames_;
};

float ControllerValue(const State& s, int axis) {
    float best = 0.f;
    // Bindings hold the axis as a plain int, so an unknown one reads 0.
    if (axis < 0 || axis >= kAxes) return best;
    for (const auto& [id, c] : s.controllers) {
        float v = c.axes[static_cast<size_t>(axis)];
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Keeps the larger magnitude, and the earlier value on a tie. value and raw are chosen separately
// and may come from different sources: a key at 0.3 smoothed and 1 raw with a stick at 0.6 gives
// value 0.6 and raw 1.
void Offer(NameState& n, float value, float raw) {
    if (std::fabs(value) > std::fabs(n.value)) n.value = value;
    if (std::fabs(raw) > std::fabs(n.raw)) n.raw = raw;
}

// Rebuilds each name from the bindings, the on-screen controls and the named buttons. It needs
// this frame's drained keys, mouse motion and control output, so it runs last in BeginFrame.
void ComputeNames(State& s, float dt) {
    // Entries are reset rather than erased, since prevHeld is needed for the edges at the end.
    for (auto& [name, n] : s.names) {
        n.prevHeld = n.held;
        n.held = false;
        n.value = n.raw = 0.f;
    }
    // smoothed runs parallel to bindings by index. A different count means the list changed, so
    // all smoothing restarts from 0.
    if (s.smoothed.size() != s.bindings.size()) s.smoothed.assign(s.bindings.size(), 0.f);
    auto isHeld = [&s](KeyCode k) { return k != KeyCode::None && s.held[static_cast<size_t>(k)]; };
    for (size_t i = 0; i < s.bindings.size(); ++i) {
        const AxisBinding& b = s.bindings[i];
        NameState& n = s.names[b.name];
        float sign = b.invert ? -1.f : 1.f;
        float value = 0.f, raw = 0.f;
        switch (b.type) {
        case AxisType::Keys: {
            // Holding both directions gives 1 - 1 = 0, so the axis falls back to rest. Either the
            // main or the alternative key counts, and both together still give 1.
            raw = sign * (static_cast<float>(isHeld(b.positive) || isHeld(b.altPositive)) -
                          static_cast<float>(isHeld(b.negative) || isHeld(b.altNegative)));
            // With a sensitivity of 3 and a frame of 0.1 s, a pressed key moves the value 0, 0.3,
            // 0.6, 0.9, 1 while raw is 1 from the first frame.
            s.smoothed[i] = StepKeyAxis(s.smoothed[i], raw, b, dt);
            value = s.smoothed[i];
            break;
        }
        case AxisType::MouseMovement: {
            // Mouse motion is already the amount for this frame, so it is not multiplied by dt.
            float d = b.axis == 0 ? s.mouseDelta.x : b.axis == 1 ? s.mouseDelta.y : b.axis == 2 ? s.scroll.y : 0.f;
            value = raw = sign * d * b.sensitivity;
            break;
        }
        case AxisType::ControllerAxis: {
            // The dead zone is cut before scaling, because it is measured on the stick's own range
            // of -1 to 1.
            float v = ApplyDeadZone(ControllerValue(s, b.axis), b.dead) * b.sensitivity * sign;
            // A held stick reports a position, not a movement. At sensitivity 10 and 60 frames a
            // second, full tilt adds about 0.167 per frame, so the turning speed does not depend
            // on the frame rate.
            if (b.perSecond) v *= dt;
            value = raw = v;
            break;
        }
        }
        Offer(n, value, raw);
        // Only the positive keys hold a button; the negative ones just move the axis.
        if (isHeld(b.positive) || isHeld(b.altPositive)) n.held = true;
    }
    for (const auto& [name, v] : s.controlOut.axes()) Offer(s.names[name], v, v);
    for (const auto& [name, pressed] : s.controlOut.buttons()) s.names[name].held |= pressed;
    for (const auto& [name, pressed] : s.virtualHeld) s.names[name].held |= pressed;
    // Edges are taken from the merged state, so moving from one key to another of the same name
    // within a frame gives neither up nor down.
    for (auto& [name, n] : s.names) {
        n.down = n.held && !n.prevHeld;
        n.up = !n.held && n.prevHeld;
    }
}

// The state of a name, or null (with one error per name) when nothing defines it.
const NameState* Lookup(const std::string& name) {
    auto& s = S();
    auto it = s.names.find(name);
    if (it != s.names.end()) return &it->second;
    // Returned for names that are defined but not computed yet, such as before the first frame, so
    // they read as at rest without an error.
    static const NameState idle;
    for (const auto& b : s.bindings)
        if (b.name == name) return &idle;
    if (s.overrides.count(name)) return &idle;
    if (s.warned.insert(name).second) spdlog::error("Input: no axis or button named '{}'", name);
    return nullptr;
}

// None and codes outside the table read as not pressed.
bool KeyBit(const KeyBits& bits, KeyCode key) {
    auto k = static_cast<size_t>(key);
    return key != KeyCode::None && k < bits.size() && bits[k];
}

}  // namespace

// --- wiring ---------------------------------------------------------------------------------------

void InputSystem::Attach(Engine& engine) {
    auto& s = S();
    // The address alone does not prove it is the same engine; the token must also be alive.
    // Attaching twice to a live engine would otherwise run BeginFrame twice per frame and lose the
    // edges of the first run.
    if (s.engine == &engine && !s.engineToken.expired()) return;
    ClearState();
    auto token = std::make_shared<int>(0);
    s.engineToken = token;
    s.engine = &engine;
    engine.hooks.input.push_back([token] { BeginFrame(); });
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is neither a new press nor a sign of the player acting again, so it is
        // dropped before it is counted.
        if (e.key.repeat) break;
        // Counted even when the key has no KeyCode below. Scripted and replayed input does not
        // pass here and is not counted.
        if (e.type == SDL_KEYDOWN) ++s.platformPresses;
        if (KeyCode k = KeyFromSdlKeycode(e.key.keysym.sym); k != KeyCode::None)
            Queue(KeyEvent(k, e.type == SDL_KEYDOWN));
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // our own touches already report fingers
        ++s.platformMotions;
        Event p{Event::Kind::MousePosition};
        p.v = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Queue(p);
        Event d{Event::Kind::MouseDelta};
        // yrel grows downward, so it is negated to match the upward y of ToPixels.
        d.v = Vector2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)} * s.pixelsPerPoint;
        Queue(d);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) ++s.platformPresses;
        KeyCode k = KeyFromSdlMouseButton(e.button.button);
        if (k == KeyCode::None) break;
        // The position goes in ahead of the button, because in mouse-as-touch mode the finger goes
        // down at the last known mouse position.
        Event p{Event::Kind::MousePosition};
        p.v = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Queue(p);
        Queue(KeyEvent(k, e.type == SDL_MOUSEBUTTONDOWN));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        ++s.platformPresses;
        // Undoes the reversed direction that SDL reports for flipped wheels, so positive y keeps
        // one meaning.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        Event w{Event::Kind::Scroll};
        w.v = Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip;
        Queue(w);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // mouse-as-touch is ours to do
        ++(e.type == SDL_FINGERDOWN ? s.platformPresses : s.platformMotions);
        if ((s.width <= 0 || s.height <= 0) && !s.warnedNoScreen) {
            s.warnedNoScreen = true;
            spdlog::error("Input: touch received before the screen size was set; touches will read as (0, 0)");
        }
        TouchTracker::Key key{TouchTracker::Source::Platform, e.tfinger.touchId, e.tfinger.fingerId};
        // SDL gives finger positions as fractions of the window from the top left. On a height of
        // 800, y 0.25 becomes 0.75 * 800 = 600.
        Vector2 p{e.tfinger.x * static_cast<float>(s.width), (1.f - e.tfinger.y) * static_cast<float>(s.height)};
        Finger(e.type == SDL_FINGERDOWN ? TouchOp::Down : e.type == SDL_FINGERMOTION ? TouchOp::Move : TouchOp::Up, key, p);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Event a{Event::Kind::ControllerAxis};
        a.device = e.caxis.which;
        // SDL numbers its controller axes in the same order as ControllerAxis, so no mapping is
        // needed.
        a.axis = e.caxis.axis;
        // The raw range is -32768 to 32767; the clamp catches the lowest value, which would come
        // out just below -1.
        float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
        // SDL's stick y grows downward; ours grows upward.
        if (a.axis == SDL_CONTROLLER_AXIS_LEFTY || a.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
        if (std::abs(v) > 0.5f) ++s.platformMotions;  // a resting stick's drift is no one's hand
        a.value = v;
        Queue(a);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.type == SDL_CONTROLLERBUTTONDOWN) ++s.platformPresses;
        if (KeyCode k = KeyFromSdlControllerButton(e.cbutton.button); k != KeyCode::None)
            Queue(KeyEvent(k, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which, true));
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
        if (!gc) {
            spdlog::warn("Input: cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
            break;
        }
        // The added event carries a device index while the removed and input events carry the
        // instance id, so controllers are stored under the instance id.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (auto it = s.openControllers.find(id); it != s.openControllers.end()) {
            SDL_GameControllerClose(gc);  // already open: SDL reports controllers present at start twice
            break;
        }
        s.openControllers[id] = gc;
        spdlog::info("Input: game controller '{}' connected", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        if (auto it = s.openControllers.find(e.cdevice.which); it != s.openControllers.end()) {
            SDL_GameControllerClose(it->second);
            s.openControllers.erase(it);
        }
        // Queued rather than applied, so events the controller sent before it was unplugged are
        // handled first.
        Event r{Event::Kind::ControllerRemoved};
        r.device = e.cdevice.which;
        Queue(r);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The event gives the size in points; the stored size is in pixels.
            s.width = static_cast<int>(static_cast<float>(e.window.data1) * s.pixelsPerPoint);
            s.height = static_cast<int>(static_cast<float>(e.window.data2) * s.pixelsPerPoint);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window has focus never reach us; let go of everything.
            Queue(Event{Event::Kind::ReleaseAll});
        }
        break;
    default: break;
    }
}

void InputSystem::BeginFrame() { BeginFrame(Time::unscaledDeltaTime, Time::realtimeSinceStartup); }

void InputSystem::BeginFrame(float dt, double now) {
    auto& s = S();
    if (s.recording) {
        // Handed over before the drain, so a frame's recording holds what arrived since the
        // previous BeginFrame. To replay it, queue these events before the matching BeginFrame.
        s.recordedFrame = std::move(s.recordBuffer);
        // A moved-from JSON value is null; a new array makes a frame without events dump as [],
        // which CheckRecordedEvents accepts.
        s.recordBuffer = nlohmann::json::array();
    }
    s.down.reset();
    s.up.reset();
    s.mouseDelta = s.scroll = Vector2{0, 0};
    Drain(s).Run();
    s.touches.Advance(now);
    s.controlOut.Clear();
    // A control may remove itself while being evaluated; walk a copy.
    auto controls = s.controls;
    // The search skips a control that an earlier one has removed, since its pointer in the copy
    // may no longer be valid.
    for (OnScreenControl* c : controls)
        if (std::find(s.controls.begin(), s.controls.end(), c) != s.controls.end())
            c->Evaluate(s.touches.touches(), s.controlOut);
    ComputeNames(s, dt);
}

// Calls SDL only when the wanted state differs from the last applied one, or on the first call.
// The state is stored even if the lock fails, so the warning does not repeat each frame; the next
// try comes when lockState changes.
void InputSystem::ApplyCursorToSdl(SDL_Window* window) {
    auto& s = S();
    if (!s.cursorApplied || s.appliedVisible != Cursor::visible)
        SDL_ShowCursor(Cursor::visible ? SDL_ENABLE : SDL_DISABLE);
    if (!s.cursorApplied || s.appliedLock != Cursor::lockState) {
        if (SDL_SetRelativeMouseMode(Cursor::lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE) != 0)
            spdlog::warn("Input: cannot change the mouse lock: {}", SDL_GetError());
        if (window) SDL_SetWindowGrab(window, Cursor::lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
    s.cursorApplied = true;
    s.appliedVisible = Cursor::visible;
    s.appliedLock = Cursor::lockState;
}

void InputSystem::SetScreenSize(int width, int height, float pixelsPerPoint) {
    auto& s = S();
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    // A ratio of zero or less, or NaN, falls back to 1, so positions do not collapse or flip.
    s.pixelsPerPoint = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
}

Vector2 InputSystem::screenSize() { return {static_cast<float>(S().width), static_cast<float>(S().height)}; }

// Drops all runtime input but keeps the settings, registered controls, open controllers, platform
// counters and recording. A key that is physically down reads as released afterwards, and its
// later release is ignored as a duplicate.
void InputSystem::ClearState() {
    auto& s = S();
    s.queue.clear();
    s.held.reset();
    s.down.reset();
    s.up.reset();
    s.mousePosition = s.mouseDelta = s.scroll = Vector2{0, 0};
    s.touches.Clear();
    s.controllers.clear();
    s.virtualHeld.clear();
    s.overrides.clear();
    s.smoothed.clear();
    s.names.clear();
    s.lastRumble = {};
    s.rumbleCount = 0;
    s.warned.clear();
    s.controlOut.Clear();
    s.acceleration = Vector3{0, 0, 0};
    for (OnScreenControl* c : s.controls) c->Release();
}

void InputSystem::Reset() {
    auto& s = S();
    // Must come before the control list is emptied, because ClearState calls Release on each
    // registered control.
    ClearState();
    s.controls.clear();
    s.bindings = DefaultAxisBindings();
    s.mouseAsTouch = false;
    s.width = s.height = 0;
    s.pixelsPerPoint = 1.f;
    s.warnedNoScreen = false;
    // A fresh tracker supplies the default values, so they are defined in one place.
    s.touches.tapTime = TouchTracker().tapTime;
    s.touches.tapRadius = TouchTracker().tapRadius;
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
}

// --- virtual feed -----------------------------------------------------------------------------------

uint64_t InputSystem::platformPresses() { return S().platformPresses; }
uint64_t InputSystem::platformMotions() { return S().platformMotions; }

void InputSystem::SetKey(KeyCode key, bool down) { Queue(KeyEvent(key, down)); }

// Moves the mouse axes only; the pointer position is set separately by SetMousePosition. The value
// is in pixels with y upward and is not scaled by pixelsPerPoint.
void InputSystem::SetMouseDelta(Vector2 pixels) {
    Event d{Event::Kind::MouseDelta};
    d.v = pixels;
    Queue(d);
}

void InputSystem::SetMousePosition(Vector2 pixels) {
    Event p{Event::Kind::MousePosition};
    p.v = pixels;
    Queue(p);
}

void InputSystem::ScrollWheel(float notches) {
    Event w{Event::Kind::Scroll};
    w.v = Vector2{0.f, notches};
    Queue(w);
}

// The name needs no binding. It stays held until ReleaseButton, and a press and release before the
// same frame still read as held for one frame.
void InputSystem::PressButton(const std::string& name) {
    Event b{Event::Kind::Button};
    b.name = name;
    b.down = true;
    Queue(b);
}

void InputSystem::ReleaseButton(const std::string& name) {
    Event b{Event::Kind::Button};
    b.name = name;
    b.down = false;
    Queue(b);
}

// Reaches the tracker at once instead of waiting in the queue. The id only has to be unique among
// virtual fingers.
void InputSystem::BeginTouch(int id, Vector2 position) {
    Finger(TouchOp::Down, {TouchTracker::Source::Virtual, 0, id}, position);
}
void InputSystem::MoveTouch(int id, Vector2 position) {
    Finger(TouchOp::Move, {TouchTracker::Source::Virtual, 0, id}, position);
}
void InputSystem::EndTouch(int id, bool canceled) {
    Finger(TouchOp::End, {TouchTracker::Source::Virtual, 0, id}, {0, 0}, canceled);
}

// Uses our convention of y upward, so nothing is flipped as it is for SDL events. Trigger axes
// also press and release their keys.
void InputSystem::SetControllerAxis(ControllerAxis axis, float value) {
    Event a{Event::Kind::ControllerAxis};
    a.device = kVirtualController;
    a.axis = static_cast<int>(axis);
    a.value = std::clamp(value, -1.f, 1.f);
    Queue(a);
}

void InputSystem::SetControllerButton(int button, bool down) {
    if (KeyCode k = JoystickButton(button); k != KeyCode::None) Queue(KeyEvent(k, down, kVirtualController, true));
}

void InputSystem::Rumble(float low, float high, float seconds) {
    auto& s = S();
    // Stored even with no controller connected, so lastRumble and rumbleCount describe what was
    // asked for, not what was felt.
    s.lastRumble = {std::clamp(low, 0.f, 1.f), std::clamp(high, 0.f, 1.f), std::max(seconds, 0.f)};
    ++s.rumbleCount;
    // Maps 0 to 1 onto SDL's 16-bit range: 0.5 gives 32767.5, which rounds to 32768.
    auto strength = [](float v) { return static_cast<Uint16>(std::lround(v * 65535.f)); };
    for (auto& [id, gc] : s.openControllers) {
        // Devices without motors say so; SDL_GameControllerRumble would just fail on them.
        if (!SDL_GameControllerHasRumble(gc)) continue;
        SDL_GameControllerRumble(gc, strength(s.lastRumble.low), strength(s.lastRumble.high),
                                 static_cast<Uint32>(std::lround(s.lastRumble.seconds * 1000.f)));
    }
}

RumbleRequest InputSystem::lastRumble() { return S().lastRumble; }
int InputSystem::rumbleCount() { return S().rumbleCount; }

void InputSystem::SetAxisOverride(const std::string& name, float value) { S().overrides[name] = value; }
void InputSystem::ClearAxisOverride(const std::string& name) { S().overrides.erase(name); }
void InputSystem::ClearAxisOverrides() { S().overrides.clear(); }
void InputSystem::SetAcceleration(Vector3 g) { S().acceleration = g; }

// --- recording and replay ------------------------------------------------------------------------

void InputSystem::SetRecording(bool on) {
    auto& s = S();
    s.recording = on;
    s.recordBuffer = nlohmann::json::array();
    s.recordedFrame = nlohmann::json::array();
}

std::string InputSystem::RecordedFrameEvents() { return S().recordedFrame.dump(); }

namespace {
// Recorded numbers come from a file: an int must fit, a float must be finite and fit a float.
bool IntIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
    // Compared as unsigned, because a number above the int64 range would change its value when
    // read as int64_t. The lower bound needs no check here as long as lo is not above 0, and hi
    // must not be negative.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(hi);
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}
bool FloatOk(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
// Checks the shape written by Encode and Finger, with a range for each number that is later cast
// to an enum or a narrower type.
bool RecordedEventOk(const nlohmann::json& e, int64_t lastKind) {
    constexpr int64_t kIntLo = std::numeric_limits<int>::min(), kIntHi = std::numeric_limits<int>::max();
    constexpr int64_t kI64Lo = std::numeric_limits<int64_t>::min(), kI64Hi = std::numeric_limits<int64_t>::max();
    if (!e.is_array() || e.empty() || !e[0].is_string()) return false;
    if (e[0] == "q")
        return e.size() == 11 && IntIn(e[1], 0, lastKind) &&
               IntIn(e[2], 0, kKeyCodeCount - 1) && e[3].is_boolean() && e[4].is_string() && FloatOk(e[5]) &&
               FloatOk(e[6]) && IntIn(e[7], kI64Lo, kI64Hi) && e[8].is_boolean() && IntIn(e[9], kIntLo, kIntHi) &&
               FloatOk(e[10]);
    if (e[0] == "t")
        return e.size() == 8 && IntIn(e[1], 0, 3) && IntIn(e[2], 0, 2) && IntIn(e[3], kI64Lo, kI64Hi) &&
               IntIn(e[4], kI64Lo, kI64Hi) && FloatOk(e[5]) && FloatOk(e[6]) && e[7].is_boolean();
    return false;
}
}  // namespace

bool InputSystem::CheckRecordedEvents(const nlohmann::json& events, std::string& error) {
    if (!events.is_array()) {
        error = "input events: expected a JSON array";
        return false;
    }
    for (size_t i = 0; i < events.size(); ++i)
        if (!RecordedEventOk(events[i], static_cast<int>(Event::Kind::ReleaseAll))) {
            error = "input events: entry " + std::to_string(i) + " is not a recorded event";
            return false;
        }
    return true;
}

bool InputSystem::QueueRecordedEvents(const std::string& encoded, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an array
    // and is refused by the check below.
    auto events = nlohmann::json::parse(encoded, nullptr, false);
    // Checked whole before any is queued, so a bad frame changes nothing.
    if (!CheckRecordedEvents(events, error)) return false;
    for (const auto& e : events) {
        if (e[0] == "q") {
            Event q{static_cast<Event::Kind>(e[1].get<int>())};
            q.key = static_cast<KeyCode>(e[2].get<int>());
            q.down = e[3].get<bool>();
            q.name = e[4].get<std::string>();
            q.v = Vector2{e[5].get<float>(), e[6].get<float>()};
            q.device = e[7].get<int64_t>();
            q.fromController = e[8].get<bool>();
            q.axis = e[9].get<int>();
            q.value = e[10].get<float>();
            // Goes through the normal entry points, so a replay is itself recorded when recording
            // is on.
            Queue(std::move(q));
        } else {
            TouchTracker::Key key{static_cast<TouchTracker::Source>(e[2].get<int>()), e[3].get<int64_t>(),
                                  e[4].get<int64_t>()};
            Finger(static_cast<TouchOp>(e[1].get<int>()), key, {e[5].get<float>(), e[6].get<float>()}, e[7].get<bool>());
        }
    }
    return true;
}

// --- settings -----------------------------------------------------------------------------------------

void InputSystem::SetMouseAsTouch(bool on) {
    auto& s = S();
    if (s.mouseAsTouch == on) return;
    // Ends the finger before the mode changes. Afterwards the button's release is handled as a key
    // and would no longer lift it.
    if (!on && s.touches.IsDown(kMouseFinger)) Finger(TouchOp::End, kMouseFinger, {0, 0}, true);
    s.mouseAsTouch = on;
}

bool InputSystem::mouseAsTouch() { return S().mouseAsTouch; }
std::vector<AxisBinding>& InputSystem::bindings() { return S().bindings; }
void InputSystem::SetBindings(std::vector<AxisBinding> bindings) {
    S().bindings = std::move(bindings);
    // Otherwise a new binding would start from the smoothed value of the old one at the same
    // index.
    S().smoothed.clear();
}

// --- on-screen controls ---------------------------------------------------------------------------

void InputSystem::AddControl(OnScreenControl* control) {
    auto& c = S().controls;
    if (control && std::find(c.begin(), c.end(), control) == c.end()) c.push_back(control);
}

void InputSystem::RemoveControl(OnScreenControl* control) {
    auto& c = S().controls;
    c.erase(std::remove(c.begin(), c.end(), control), c.end());
}

// Unregisters on destruction, so BeginFrame does not reach a destroyed control.
OnScreenControl::~OnScreenControl() { InputSystem::RemoveControl(this); }

// --- queries ----------------------------------------------------------------------------------------

float InputSystem::GetAxis(const std::string& name) {
    // Checked before Lookup, so an overridden name needs no binding. Button queries do not look at
    // overrides.
    if (auto it = S().overrides.find(name); it != S().overrides.end()) return it->second;
    const NameState* n = Lookup(name);
    return n ? n->value : 0.f;
}

float InputSystem::GetAxisRaw(const std::string& name) {
    if (auto it = S().overrides.find(name); it != S().overrides.end()) return it->second;
    const NameState* n = Lookup(name);
    return n ? n->raw : 0.f;
}

bool InputSystem::GetButton(const std::string& name) {
    const NameState* n = Lookup(name);
    return n && n->held;
}
bool InputSystem::GetButtonDown(const std::string& name) {
    const NameState* n = Lookup(name);
    return n && n->down;
}
bool InputSystem::GetButtonUp(const std::string& name) {
    const NameState* n = Lookup(name);
    return n && n->up;
}

bool InputSystem::GetKey(KeyCode key) { return KeyBit(S().held, key); }
bool InputSystem::GetKeyDown(KeyCode key) { return KeyBit(S().down, key); }
bool InputSystem::GetKeyUp(KeyCode key) { return KeyBit(S().up, key); }
// Covers key codes, including mouse and controller buttons, but not touches or named buttons.
bool InputSystem::anyKey() { return S().held.any(); }
bool InputSystem::anyKeyDown() { return S().down.any(); }
Vector2 InputSystem::mousePosition() { return S().mousePosition; }
Vector2 InputSystem::mouseScrollDelta() { return S().scroll; }
const std::vector<Touch>& InputSystem::touches() { return S().touches.touches(); }
Vector3 InputSystem::acceleration() { return S().acceleration; }

}  // namespace platform
