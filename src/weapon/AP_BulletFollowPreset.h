#pragma once
// Rides just behind the bullet on its left from the first sight of a target, then cuts to a short, slow look at the strike.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_BulletFollowPreset : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<AP_BulletFollowPreset>& t) { t.field("ZoomMulti", &AP_BulletFollowPreset::ZoomMulti); }
};

}  // namespace game
