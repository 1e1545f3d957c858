#include "level/ThermalButton.h"

#include "level/brenk_LevelsContoller.h"
#include "platform/core/GameObject.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace game {

void ThermalButton::Awake() {
    auto* button = GetComponent<platform::Button>();
    if (!button) return;
    platform::Ref<ThermalButton> self(this);
    button->clicked.AddListener([self] {
        if (ThermalButton* t = self.get()) t->Press();
    });
}

void ThermalButton::Press() {
    if (!isActiveAndEnabled()) return;
    if (auto* ctl = brenk_LevelsContoller::instance.get()) ctl->Infra_Active(gameObject());
}

void ThermalButton::Update() {
    auto* button = GetComponent<platform::Button>();
    // The key presses the button as a click would: not while it is locked (a thermal run is on).
    // Only while the view has the mouse: a panel over the level takes no thermal key.
    if (button && button->IsInteractable() && platform::Cursor::lockState == platform::CursorLockMode::Locked &&
        platform::Input::GetButtonDown("Thermal"))
        Press();
    const std::string key = PlayerSettings::ButtonKeyLabel("Thermal");
    if (key == shownKey_) return;
    shownKey_ = key;
    if (auto* label = GetComponentInChildren<platform::Text>())
        label->SetText(key.empty() ? "THERMAL" : "THERMAL [" + key + "]");
}

}  // namespace game
