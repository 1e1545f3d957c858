#pragma once
// Lets a button show or hide a panel: bind "Show" or "Hide" (with the click sound of the object
// "ButtonClickSound") or "SetShown" (silent, for a button whose other handler clicks already) on
// the panel's own object.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace game {

class MenuPanel : public platform::Behaviour {
public:
    void Show();
    void Hide();
    void SetShown(bool on) { gameObject()->SetActive(on); }
    static void Reflect(platform::TypeBuilder<MenuPanel>& t) {
        t.method("Show", &MenuPanel::Show).method("Hide", &MenuPanel::Hide).method("SetShown", &MenuPanel::SetShown);
    }
};

}  // namespace game
