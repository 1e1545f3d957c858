#pragma once
// Slows on the first sight, then films the bullet's last metres from the target's side.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_SlowHitPreset : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<AP_SlowHitPreset>& t) { t.field("ZoomMulti", &AP_SlowHitPreset::ZoomMulti); }
};

}  // namespace game
