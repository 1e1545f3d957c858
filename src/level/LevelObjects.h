#pragma once
// Dressing that belongs to some levels only: at creation the listed objects are switched on in
// those levels and off in every other (a hunting level has no mission object to carry them).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace game {

class LevelObjects : public platform::Behaviour {
public:
    std::vector<int> Levels;  // level indices, the same in both environments
    std::vector<platform::Ref<platform::GameObject>> Objects;

    void Awake() override;

    static void Reflect(platform::TypeBuilder<LevelObjects>& t) {
        t.field("Levels", &LevelObjects::Levels).field("Objects", &LevelObjects::Objects);
    }
};

}  // namespace game
