#pragma once
// The settings panel of controls and display: look and scope sensitivity, inverted look, the
// controller's look speed and dead zone, master and effects volume, window or full screen, window
// size, vertical sync and frame cap, and a key for every action (press a row, then the new key;
// Esc keeps the old one). Each value shows in the "Value" text of its row, a child named as the
// setting ("Look", "Scope", ..., "Key0" to "Key11" in action order).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class ControlsPanel : public platform::Behaviour {
public:
    void Update() override;
    void OnDisable() override;

    void Look(int step);
    void Scope(int step);
    void PadLook(int step);
    void PadDeadZone(int step);
    void Master(int step);
    void Effects(int step);
    void Invert();
    void Fullscreen();
    void Vsync();
    void Resolution(int step);
    void FrameCap(int step);
    // Waits for the next key or mouse button and binds it to action `action`.
    void Bind(int action);
    void ResetKeys();

    // The action waiting for its new key, or −1.
    int capturing() const { return capturing_; }

    static void Reflect(platform::TypeBuilder<ControlsPanel>& t);

private:
    void Show(const std::string& row, const std::string& value);
    void Refresh();
    void Click();
    void HoldFocus(bool held);
    int capturing_ = -1;
    int captureFrames_ = 0;
    int releaseFocusIn_ = 0;
};

}  // namespace game
