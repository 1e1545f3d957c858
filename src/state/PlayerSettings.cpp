/*
 * Turns the player's saved choices into live input, audio and display state. A setter writes the
 * key-value store first and then runs the matching apply step, which reads the values back from
 * the store, so the store is the one source and the order of write and apply matters. Reads repair
 * bad data by clamping or by falling back to a default, which lets the apply steps index their
 * tables without further checks. Two constant tables, one for percent settings and one for
 * actions, are indexed by enum value and must keep the enums' order.
 */
#include "state/PlayerSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"

namespace game {

using platform::KeyCode;
using platform::KeyValueStore;

namespace {

// Look 1.00 turns 0.033 degrees a count: a full turn in about 11,000 counts, 35 cm of an
// 800-dpi mouse. The scope keeps the same pixels per count at every zoom at 1.00.
constexpr std::array<PlayerSettings::Range, static_cast<size_t>(PlayerSettings::Value::Count)> kRanges{{
    {"LookSensitivity", 100, 10, 500, 10},
    {"ScopeSensitivity", 100, 20, 300, 10},
    {"PadLookSensitivity", 100, 20, 400, 10},
    {"PadDeadZone", 19, 0, 60, 3},
    {"MasterVolume", 100, 0, 100, 10},
    {"EffectsVolume", 100, 0, 100, 10},
}};

// Which virtual button or axis each action moves, and whether it is the negative key of an axis.
struct Target {
    std::string_view name;
    bool axis;  // the binding's keyboard keys are its alternative pair (the arrows keep the first)
    // True for the key that drives the axis toward its negative end, as Back does on Vertical.
    bool negative;
    // The default key, used when the store holds no usable name and written back by ResetKeys.
    KeyCode key;
    std::string_view label;
    std::string_view storeKey;
};
// Rows stand in the order of PlayerSettings::Action, because the enum value is the index. Two rows
// may share an axis name: Forward and Back both move Vertical, one at each end.
constexpr std::array<Target, PlayerSettings::kActions> kTargets{{
    {"Vertical", true, false, KeyCode::W, "Forward", "KeyForward"},
    {"Vertical", true, true, KeyCode::S, "Back", "KeyBack"},
    {"Horizontal", true, true, KeyCode::A, "Left", "KeyLeft"},
    {"Horizontal", true, false, KeyCode::D, "Right", "KeyRight"},
    {"Jump", false, false, KeyCode::Space, "Jump", "KeyJump"},
    {"Fire1", false, false, KeyCode::Mouse0, "Fire", "KeyFire"},
    {"Fire2", false, false, KeyCode::Mouse1, "Scope", "KeyScope"},
    {"Reload", false, false, KeyCode::R, "Reload", "KeyReload"},
    {"Switch Gun", false, false, KeyCode::Q, "Switch rifle", "KeySwitchRifle"},
    {"Hold Breath", false, false, KeyCode::LeftShift, "Hold breath / sprint", "KeyHoldBreath"},
    {"Thermal", false, false, KeyCode::T, "Thermal view", "KeyThermal"},
    {"Pause", false, false, KeyCode::P, "Pause", "KeyPause"},
}};

// No range check here: the action must be below Count. Bind tests its argument before it gets this
// far.
const Target& TargetOf(PlayerSettings::Action a) { return kTargets[static_cast<size_t>(a)]; }

// Keys a player may not take for an action: Esc is the menu key (it goes back, and pauses beside
// the pause key), F3 and F11 are the read-out and full screen.
bool Reserved(KeyCode k) { return k == KeyCode::Escape || k == KeyCode::F3 || k == KeyCode::F11 || k == KeyCode::None; }

// One of `count` choices, wrapping round both ways (the row's arrows cycle), stored and shown.
void SetDisplayChoice(std::string_view key, int index, size_t count) {
    const int n = static_cast<int>(count);
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 5 choices, -1 gives -1, then 4, the last one; 5 gives 0, the
    // first.
    KeyValueStore::Current().SetInt(key, ((index % n) + n) % n);
    PlayerSettings::ApplyDisplay();
}

// Asks for the key's presence first, because a stored 0 is a real choice (volume 0, list index 0)
// and must not turn into the fallback.
int GetOr(std::string_view key, int fallback) {
    const auto& store = KeyValueStore::Current();
    return store.HasKey(key) ? store.GetInt(key) : fallback;
}

}  // namespace

const PlayerSettings::Range& PlayerSettings::RangeOf(Value v) { return kRanges[static_cast<size_t>(v)]; }

int PlayerSettings::Percent(Value v) {
    const Range& r = RangeOf(v);
    // Clamped on reading as well as on writing, so a file with LookSensitivity 900 reads as 500.
    // An absent key reads as 100.
    return std::clamp(GetOr(r.key, r.defaultPercent), r.minPercent, r.maxPercent);
}

bool PlayerSettings::Invert() { return KeyValueStore::Current().GetInt(kInvertKey) == 1; }
bool PlayerSettings::Fullscreen() { return KeyValueStore::Current().GetInt(kFullscreenKey) == 1; }
// Any stored number but 2 counts as on, 0 included.
bool PlayerSettings::Vsync() { return KeyValueStore::Current().GetInt(kVsyncKey) != 2; }

int PlayerSettings::Resolution() {
    const int n = static_cast<int>(Resolutions().size());
    return std::clamp(GetOr(kResolutionKey, 0), 0, n - 1);
}

int PlayerSettings::FrameCap() {
    const int n = static_cast<int>(FrameCaps().size());
    return std::clamp(GetOr(kFrameCapKey, 2), 0, n - 1);  // 120 a second, as the window starts
}

const std::vector<std::pair<int, int>>& PlayerSettings::Resolutions() {
    // The store keeps the position in this list, not the size. Inserting or reordering entries
    // would change what players have already chosen; a new size belongs at the end.
    static const std::vector<std::pair<int, int>> r{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {1024, 576}};
    return r;
}

const std::vector<int>& PlayerSettings::FrameCaps() {
    // Saved by position too, and the fallback index 2 in FrameCap relies on 120 staying third.
    static const std::vector<int> caps{30, 60, 120, 144, 240, 0};
    return caps;
}

std::string PlayerSettings::KeyName(Action a) { return std::string(TargetOf(a).storeKey); }

KeyCode PlayerSettings::DefaultKey(Action a) { return TargetOf(a).key; }

KeyCode PlayerSettings::Key(Action a) {
    const KeyCode k = platform::KeyCodeFromName(KeyValueStore::Current().GetString(KeyName(a)));
    // Reserved also covers None, so a name that yields no key, or one of the menu keys, ends at
    // the action's default.
    return Reserved(k) ? DefaultKey(a) : k;
}

std::string_view PlayerSettings::ActionLabel(Action a) { return TargetOf(a).label; }

std::string PlayerSettings::KeyLabel(KeyCode key) {
    switch (key) {
    case KeyCode::None: return "";
    case KeyCode::Mouse0: return "LMB";
    case KeyCode::Mouse1: return "RMB";
    case KeyCode::Mouse2: return "MMB";
    case KeyCode::LeftShift: return "SHIFT";
    case KeyCode::RightShift: return "R-SHIFT";
    case KeyCode::LeftControl: return "CTRL";
    case KeyCode::RightControl: return "R-CTRL";
    case KeyCode::LeftAlt: return "ALT";
    case KeyCode::Escape: return "ESC";
    case KeyCode::Return: return "ENTER";
    default: break;
    }
    std::string name(platform::KeyCodeName(key));
    // Digit keys lose their prefix: "Alpha1" is shown as "1".
    if (name.rfind("Alpha", 0) == 0) name = name.substr(5);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string PlayerSettings::ButtonKeyLabel(std::string_view button) {
    // Searches the live bindings, not the store, and the first match wins. Only the positive key
    // is looked at, so movement keys that ApplyInput puts in the alternative pair are not
    // reported.
    for (const auto& b : platform::InputSystem::bindings())
        if (b.name == button && b.type == platform::AxisType::Keys && b.positive != KeyCode::None)
            return KeyLabel(b.positive);
    return "";
}

void PlayerSettings::SetPercent(Value v, int percent) {
    const Range& r = RangeOf(v);
    KeyValueStore::Current().SetInt(r.key, std::clamp(percent, r.minPercent, r.maxPercent));
    // The scope percent goes through ApplyInput as well, since scopeFactor is computed there.
    v == Value::Master || v == Value::Effects ? ApplyAudio() : ApplyInput();
}

void PlayerSettings::Step(Value v, int direction) {
    // Steps from the clamped value, and a direction of 0 counts as up. The dead zone runs 19, 22
    // and so on to 58, then stops at 60 instead of 61; the next step down gives 57.
    SetPercent(v, Percent(v) + (direction < 0 ? -1 : 1) * RangeOf(v).stepPercent);
}

void PlayerSettings::SetInvert(bool on) {
    KeyValueStore::Current().SetInt(kInvertKey, on ? 1 : 0);
    ApplyInput();
}

void PlayerSettings::SetFullscreen(bool on) {
    KeyValueStore::Current().SetInt(kFullscreenKey, on ? 1 : 0);
    ApplyDisplay();
}

void PlayerSettings::SetResolution(int index) { SetDisplayChoice(kResolutionKey, index, Resolutions().size()); }

void PlayerSettings::SetVsync(bool on) {
    // Off is stored as 2, the one value Vsync reads as off.
    KeyValueStore::Current().SetInt(kVsyncKey, on ? 1 : 2);
    ApplyDisplay();
}

void PlayerSettings::SetFrameCap(int index) { SetDisplayChoice(kFrameCapKey, index, FrameCaps().size()); }

void PlayerSettings::Bind(Action a, KeyCode key) {
    // The range test must come before Key(a), which indexes the action table.
    if (Reserved(key) || static_cast<int>(a) < 0 || static_cast<int>(a) >= kActions) return;
    auto& store = KeyValueStore::Current();
    // Read before anything is written, as this is the key handed to the action that loses its own.
    const KeyCode old = Key(a);
    for (int i = 0; i < kActions; ++i) {
        const auto other = static_cast<Action>(i);
        // A swap: with Reload on R and Switch rifle on Q, binding Reload to Q gives Switch rifle
        // R.
        if (other != a && Key(other) == key) store.SetString(KeyName(other), std::string(platform::KeyCodeName(old)));
    }
    store.SetString(KeyName(a), std::string(platform::KeyCodeName(key)));
    ApplyInput();
}

void PlayerSettings::ResetKeys() {
    auto& store = KeyValueStore::Current();
    for (int i = 0; i < kActions; ++i) {
        const auto a = static_cast<Action>(i);
        // Writes the default names out instead of removing the keys, so the store then holds an
        // explicit key for each action.
        store.SetString(KeyName(a), std::string(platform::KeyCodeName(DefaultKey(a))));
    }
    ApplyInput();
}

void PlayerSettings::ApplyInput() {
    // Starts from fresh defaults each time because the sensitivities below are multiplied. Working
    // on the live bindings would compound them: 200 per cent applied twice would give four times
    // the speed.
    std::vector<platform::AxisBinding> bindings = platform::DefaultAxisBindings();
    const float look = static_cast<float>(Percent(Value::Look)) / 100.f;
    const float pad = static_cast<float>(Percent(Value::PadLook)) / 100.f;
    const float dead = static_cast<float>(Percent(Value::PadDeadZone)) / 100.f;
    const bool invert = Invert();
    for (auto& b : bindings) {
        const bool lookAxis = b.name == "Mouse X" || b.name == "Mouse Y";
        if (b.type == platform::AxisType::MouseMovement && lookAxis) b.sensitivity *= look;
        if (b.type == platform::AxisType::ControllerAxis) {
            // The dead zone goes to all controller axes, movement included, while the pad's speed
            // touches only the look axes.
            b.dead = dead;
            if (lookAxis) b.sensitivity *= pad;
        }
        if (b.name == "Mouse Y" && b.type != platform::AxisType::Keys) b.invert = invert;
        if (b.type != platform::AxisType::Keys) continue;
        for (int i = 0; i < kActions; ++i) {
            const Target& t = kTargets[static_cast<size_t>(i)];
            // No early exit after a match, since Vertical and Horizontal each have two actions to
            // fill in.
            if (b.name != t.name) continue;
            const KeyCode k = Key(static_cast<Action>(i));
            if (!t.axis) {
                // The keyboard's key; a controller's button stays beside it.
                if (b.positive == t.key || b.positive == DefaultKey(static_cast<Action>(i))) b.positive = k;
            } else if (t.negative) {
                b.altNegative = k;
            } else {
                b.altPositive = k;
            }
        }
    }
    // Replaces the whole set at once, after all actions have been worked in.
    platform::InputSystem::SetBindings(std::move(bindings));
    scopeFactor = static_cast<float>(Percent(Value::Scope)) / 100.f;
}

void PlayerSettings::ApplyAudio() {
    platform::AudioListener::volume = static_cast<float>(Percent(Value::Master)) / 100.f;
    platform::AudioSource::effectsVolume = static_cast<float>(Percent(Value::Effects)) / 100.f;
}

void PlayerSettings::ApplyDisplay() {
    platform::DisplayRequest m;
    // Resolution and FrameCap return clamped indexes, so both list lookups stay in range.
    const auto [w, h] = Resolutions()[static_cast<size_t>(Resolution())];
    m.width = w;
    m.height = h;
    m.fullscreen = Fullscreen();
    m.vsync = Vsync();
    m.maxFps = FrameCaps()[static_cast<size_t>(FrameCap())];
    platform::Screen::Request(m);
}

void PlayerSettings::ApplyAll() {
    ApplyInput();
    ApplyAudio();
    const auto& store = KeyValueStore::Current();
    // One stored key is enough, and the request then carries defaults for the rest: with only
    // VSync saved, it asks for 1280 by 720 and a cap of 120.
    if (store.HasKey(kFullscreenKey) || store.HasKey(kResolutionKey) || store.HasKey(kVsyncKey) || store.HasKey(kFrameCapKey))
        ApplyDisplay();
}

}  // namespace game
