#pragma once
// A button's way to another scene of the game: "Load" switches to `scene`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class SceneLink : public platform::Behaviour {
public:
    std::string scene;
    void Load();
    static void Reflect(platform::TypeBuilder<SceneLink>& t) {
        t.field("scene", &SceneLink::scene).method("Load", &SceneLink::Load);
    }
};

}  // namespace game
