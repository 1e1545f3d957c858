#pragma once
// Switches a group of objects against a camera: enabling it shows the group and
// hides the camera object, disabling it does the reverse.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class LiveScene : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::GameObject>> live;
    platform::Ref<platform::GameObject> Camera1;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(platform::TypeBuilder<LiveScene>& t) {
        t.field("live", &LiveScene::live).field("Camera1", &LiveScene::Camera1);
    }
};

}  // namespace game
