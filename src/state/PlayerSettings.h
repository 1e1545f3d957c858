#pragma once
// The settings a desktop player expects, kept in the key-value store and applied at once: look
// sensitivity (and in the scope), inverted look, the controller's look speed and dead zone, key
// bindings of every action, master and effects volume, and the display (window or full screen,
// window size, vertical sync, frame cap). Absent keys read as the defaults; a stored value out of
// range is brought back into range, a key name that means nothing falls back to the default key.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/KeyCode.h"

namespace game {

class PlayerSettings {
public:
    PlayerSettings() = delete;

    // Percent settings: stored as whole percent.
    enum class Value { Look, Scope, PadLook, PadDeadZone, Master, Effects, Count };
    // The actions a key can be bound to; their virtual button or axis names are in Bindable().
    enum class Action { Forward, Back, Left, Right, Jump, Fire, Scope, Reload, SwitchRifle, HoldBreath, Thermal, Pause, Count };
    static constexpr int kActions = static_cast<int>(Action::Count);

    struct Range {
        std::string_view key;
        int defaultPercent, minPercent, maxPercent, stepPercent;
    };
    static const Range& RangeOf(Value v);

    static constexpr std::string_view kInvertKey = "InvertLook";       // 1: mouse up looks down
    static constexpr std::string_view kFullscreenKey = "Fullscreen";   // 1: full screen
    static constexpr std::string_view kResolutionKey = "Resolution";   // index into Resolutions()
    static constexpr std::string_view kVsyncKey = "VSync";             // 1 on (default), 2 off
    static constexpr std::string_view kFrameCapKey = "FrameCap";       // index into FrameCaps()

    // --- reading (from the store) -------------------------------------------------------------
    static int Percent(Value v);
    static bool Invert();
    static bool Fullscreen();
    static int Resolution();  // index
    static bool Vsync();
    static int FrameCap();  // index
    static platform::KeyCode Key(Action a);
    static platform::KeyCode DefaultKey(Action a);

    static const std::vector<std::pair<int, int>>& Resolutions();
    static const std::vector<int>& FrameCaps();  // frames a second; 0: no cap
    // "Forward", "Hold breath", ...
    static std::string_view ActionLabel(Action a);
    // How a key reads on a control: "R", "SHIFT", "LMB", "ESC".
    static std::string KeyLabel(platform::KeyCode key);
    // The key of the named virtual button as bound now ("Thermal" → "T"), "" when none.
    static std::string ButtonKeyLabel(std::string_view button);

    // --- changing (stored, then applied) ---------------------------------------------------------
    static void Step(Value v, int direction);  // one step up (+1) or down (−1), clamped
    static void SetPercent(Value v, int percent);
    static void SetInvert(bool on);
    static void SetFullscreen(bool on);
    static void SetResolution(int index);
    static void SetVsync(bool on);
    static void SetFrameCap(int index);
    // Binds `key` to `a`; an action that held the key before gets `a`'s old key, so no key does two things.
    static void Bind(Action a, platform::KeyCode key);
    static void ResetKeys();

    // --- applying ----------------------------------------------------------------------------------
    // Input bindings and sensitivities, volumes; the display too when the player ever chose one
    // (otherwise the command line's window stays as it is).
    static void ApplyAll();
    static void ApplyInput();
    static void ApplyAudio();
    static void ApplyDisplay();

    // Look sensitivity factor in the scope (1 = the same pixels per count as without it).
    static inline float scopeFactor = 1.f;

private:
    static std::string KeyName(Action a);
};

}  // namespace game
