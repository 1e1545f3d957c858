/*
 * Turns presses on the panel's rows into changes of PlayerSettings and writes the current values
 * back into those rows. The handlers only change a setting and click; Update calls Refresh at its
 * end, so the new value appears without the handler touching any text. Bind opens a key capture
 * that Update carries on over the following frames, with capturing_, captureFrames_ and
 * releaseFocusIn_ as its state. The menu's focus navigation is off during a capture, and both ways
 * out, a key press or the panel being disabled, have to turn it on again.
 */
#include "menus/ControlsPanel.h"

#include <fmt/format.h>

#include "menus/MenuCommon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace game {

using platform::KeyCode;
using V = PlayerSettings::Value;

void ControlsPanel::Reflect(platform::TypeBuilder<ControlsPanel>& t) {
    t.method("Look", &ControlsPanel::Look)
        .method("Scope", &ControlsPanel::Scope)
        .method("PadLook", &ControlsPanel::PadLook)
        .method("PadDeadZone", &ControlsPanel::PadDeadZone)
        .method("Master", &ControlsPanel::Master)
        .method("Effects", &ControlsPanel::Effects)
        .method("Invert", &ControlsPanel::Invert)
        .method("Fullscreen", &ControlsPanel::Fullscreen)
        .method("Vsync", &ControlsPanel::Vsync)
        .method("Resolution", &ControlsPanel::Resolution)
        .method("FrameCap", &ControlsPanel::FrameCap)
        .method("Bind", &ControlsPanel::Bind)
        .method("ResetKeys", &ControlsPanel::ResetKeys);
}

void ControlsPanel::Click() { menus::ClickNamed(); }

void ControlsPanel::Look(int step) { PlayerSettings::Step(V::Look, step); Click(); }
void ControlsPanel::Scope(int step) { PlayerSettings::Step(V::Scope, step); Click(); }
void ControlsPanel::PadLook(int step) { PlayerSettings::Step(V::PadLook, step); Click(); }
void ControlsPanel::PadDeadZone(int step) { PlayerSettings::Step(V::PadDeadZone, step); Click(); }
void ControlsPanel::Master(int step) { PlayerSettings::Step(V::Master, step); Click(); }
void ControlsPanel::Effects(int step) { PlayerSettings::Step(V::Effects, step); Click(); }
void ControlsPanel::Invert() { PlayerSettings::SetInvert(!PlayerSettings::Invert()); Click(); }
void ControlsPanel::Fullscreen() { PlayerSettings::SetFullscreen(!PlayerSettings::Fullscreen()); Click(); }
void ControlsPanel::Vsync() { PlayerSettings::SetVsync(!PlayerSettings::Vsync()); Click(); }
// Resolution and FrameCap are positions in a list, so the step moves along the list and does not
// add pixels or frames.
void ControlsPanel::Resolution(int step) { PlayerSettings::SetResolution(PlayerSettings::Resolution() + step); Click(); }
void ControlsPanel::FrameCap(int step) { PlayerSettings::SetFrameCap(PlayerSettings::FrameCap() + step); Click(); }
void ControlsPanel::ResetKeys() { PlayerSettings::ResetKeys(); Click(); }

// An action outside 0 to kActions - 1 is dropped without a click, because Update later casts
// capturing_ to an Action unchecked.
void ControlsPanel::Bind(int action) {
    if (action < 0 || action >= PlayerSettings::kActions) return;
    capturing_ = action;
    captureFrames_ = 0;
    // The menu's own keys must not move the focus or close the panel while a key is awaited.
    HoldFocus(true);
    Click();
}

// Clearing the countdown matters when Bind is pressed with a release still pending: otherwise the
// focus would come back in the middle of the new capture.
void ControlsPanel::HoldFocus(bool held) {
    releaseFocusIn_ = 0;
    if (auto* nav = platform::FindObjectOfType<platform::FocusNavigation>()) nav->SetEnabled(!held);
}

// Update does not run on a disabled panel, so a capture or a pending release has to be finished
// here or the navigation would stay off. The waiting action keeps its old key.
void ControlsPanel::OnDisable() {
    if (capturing_ >= 0 || releaseFocusIn_ > 0) HoldFocus(false);
    capturing_ = -1;
}

void ControlsPanel::Update() {
    // The key that ended a capture is let go before the menu's focus listens again.
    if (releaseFocusIn_ > 0 && --releaseFocusIn_ == 0) HoldFocus(false);
    // The press that opened the capture (a click, Enter) is not the new key.
    if (capturing_ >= 0 && ++captureFrames_ > 1) {
        // If several keys go down in the same frame, the lowest code wins; code 0 is not tested.
        for (int k = 1; k < platform::kKeyCodeCount; ++k) {
            const auto key = static_cast<KeyCode>(k);
            if (!platform::Input::GetKeyDown(key)) continue;
            if (key != KeyCode::Escape) PlayerSettings::Bind(static_cast<PlayerSettings::Action>(capturing_), key);
            capturing_ = -1;
            // The countdown was already checked this frame, so the next Update brings 2 to 1 and
            // the one after that reaches 0 and releases the focus.
            releaseFocusIn_ = 2;
            break;
        }
    }
    Refresh();
}

// A row or a "Value" child that the panel lacks is skipped.
void ControlsPanel::Show(const std::string& row, const std::string& value) {
    auto* r = transform()->Find(row);
    if (!r) return;
    auto* v = r->Find("Value");
    if (auto* text = v ? v->GetComponent<platform::Text>() : nullptr) {
        // Refresh comes here for each row on every Update, so the text is set only when it has
        // changed.
        if (text->text != value) text->SetText(value);
    }
}

void ControlsPanel::Refresh() {
    // A stored 125 reads "1.25" through factor and "125%" through percent.
    auto factor = [](V v) { return fmt::format("{:.2f}", PlayerSettings::Percent(v) / 100.f); };
    auto percent = [](V v) { return fmt::format("{}%", PlayerSettings::Percent(v)); };
    Show("Look", factor(V::Look));
    Show("Scope", factor(V::Scope));
    Show("Invert", PlayerSettings::Invert() ? "ON" : "OFF");
    Show("PadLook", factor(V::PadLook));
    Show("PadDeadZone", percent(V::PadDeadZone));
    Show("Master", percent(V::Master));
    Show("Effects", percent(V::Effects));
    Show("Fullscreen", PlayerSettings::Fullscreen() ? "FULL SCREEN" : "WINDOW");
    const auto [w, h] = PlayerSettings::Resolutions()[static_cast<size_t>(PlayerSettings::Resolution())];
    Show("Resolution", fmt::format("{}x{}", w, h));
    Show("Vsync", PlayerSettings::Vsync() ? "ON" : "OFF");
    const int cap = PlayerSettings::FrameCaps()[static_cast<size_t>(PlayerSettings::FrameCap())];
    Show("FrameCap", cap > 0 ? std::to_string(cap) : "NONE");
    for (int i = 0; i < PlayerSettings::kActions; ++i) {
        const auto a = static_cast<PlayerSettings::Action>(i);
        Show("Key" + std::to_string(i), i == capturing_ ? "press a key" : PlayerSettings::KeyLabel(PlayerSettings::Key(a)));
    }
}

}  // namespace game
