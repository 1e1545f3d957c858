#pragma once
// Switches to the scene "mainMenu". The game ships no such scene, so no button binds this.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class GamePlay : public platform::Behaviour {
public:
    void GoMain();
    static void Reflect(platform::TypeBuilder<GamePlay>& t) { t.method("GoMain", &GamePlay::GoMain); }
};

}  // namespace game
