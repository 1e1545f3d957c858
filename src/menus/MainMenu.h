#pragma once
// Switches to the scene "Selection". The game ships no such scene, so no button binds this.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class MainMenu : public platform::Behaviour {
public:
    void Selection();
    static void Reflect(platform::TypeBuilder<MainMenu>& t) { t.method("Selection", &MainMenu::Selection); }
};

}  // namespace game
