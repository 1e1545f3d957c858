#pragma once
// Switches to the scenes "tilt", "button" and "Menu". The game ships none of them, so no button
// binds these.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class Options : public platform::Behaviour {
public:
    void GoToTiltScene();
    void GoToButtonScene();
    void GoToMenuScene();
    static void Reflect(platform::TypeBuilder<Options>& t) {
        t.method("GoToTiltScene", &Options::GoToTiltScene)
            .method("GoToButtonScene", &Options::GoToButtonScene)
            .method("GoToMenuScene", &Options::GoToMenuScene);
    }
};

}  // namespace game
