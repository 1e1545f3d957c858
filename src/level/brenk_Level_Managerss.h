#pragma once
// Holds the prebuilt mission level objects (entry k is level 15 + k, all
// inactive in the scene) and switches on the one of a mission level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class brenk_Level_Managerss : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_Level_Managerss> instance;

    std::vector<platform::Ref<platform::GameObject>> levels;
    platform::Ref<platform::GameObject> Environment;
    // Entry of `levels` whose mission controller gives the animal count of
    // mission levels (set in the scene, not derived from the level index).
    int index = 0;

    void Awake() override;
    void Start() override;

    static void Reflect(platform::TypeBuilder<brenk_Level_Managerss>& t) {
        t.field("levels", &brenk_Level_Managerss::levels)
            .field("Environment", &brenk_Level_Managerss::Environment)
            .field("index", &brenk_Level_Managerss::index);
    }
};

}  // namespace game
