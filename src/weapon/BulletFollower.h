#pragma once
// Films the whole shot: the action camera rides beside the bullet from its first sight of a
// target, swings to the target, and slows to a near stop; at the strike it jumps to half speed
// and looks at the struck point.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class BulletFollower : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<BulletFollower>& t) { t.field("ZoomMulti", &BulletFollower::ZoomMulti); }

protected:
    // The values this family of presets differs in.
    struct Values {
        float firstDuration = 2.f;
        platform::Vector3 firstOffset{1.f, 0.f, 0.f};
        float targetDuration = 2.f;
        platform::Vector3 targetOffset{1.f, 0.f, 0.f};
        float hitTimeScale = 0.5f;
    };
    Values values;

private:
    void Approach(AS_Bullet& bullet, platform::GameObject* look, float duration, platform::Vector3 offset);
};

}  // namespace game
