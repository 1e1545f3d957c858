#pragma once
// The mode chooser: keeps the mode counter "ModeOpen" at 1 or 2 and flushes the store.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class brenk_ModeSelections : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_ModeSelections> inst;

    int levelOpen = 0;
    platform::Ref<platform::GameObject> Scrol_1, Scrol_2;

    void Awake() override { inst = this; }
    void Start() override;

    static void Reflect(platform::TypeBuilder<brenk_ModeSelections>& t) {
        t.field("levelOpen", &brenk_ModeSelections::levelOpen)
            .field("Scrol_1", &brenk_ModeSelections::Scrol_1)
            .field("Scrol_2", &brenk_ModeSelections::Scrol_2);
    }
};

}  // namespace game
