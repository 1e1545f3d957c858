#pragma once
// Animates the current-level marker of a level button (its child 2): a slow bob and pulse in real
// time. Switched off in the scene; the level lists switch it on for the current level.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class LevelMarkerAnimation : public platform::Behaviour {
public:
    float amplitude = 8.f;  // canvas units
    float period = 1.2f;    // seconds

    void Update() override;

    static void Reflect(platform::TypeBuilder<LevelMarkerAnimation>& t) {
        t.field("amplitude", &LevelMarkerAnimation::amplitude).field("period", &LevelMarkerAnimation::period);
    }

private:
    bool placed_ = false;
    platform::Vector2 rest_{};
    float phase_ = 0.f;
};

}  // namespace game
