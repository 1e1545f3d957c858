/*
 * Adds a click listener to the button on the same object; the controller is looked up at each
 * click, not stored.
 */
#include "level/ThermalButton.h"

#include "level/brenk_LevelsContoller.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

void ThermalButton::Awake() {
    auto* button = GetComponent<platform::Button>();
    if (!button) return;
    // The listener can outlive this component, so it holds a Ref and checks it.
    platform::Ref<ThermalButton> self(this);
    button->clicked.AddListener([self] {
        ThermalButton* t = self.get();
        if (!t || !t->isActiveAndEnabled()) return;
        if (auto* ctl = brenk_LevelsContoller::instance.get()) ctl->Infra_Active(t->gameObject());
    });
}

}  // namespace game
