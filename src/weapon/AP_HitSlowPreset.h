#pragma once
// Waits for the strike, then watches the struck animal from beside it in deep slow motion.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_HitSlowPreset : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<AP_HitSlowPreset>& t) { t.field("ZoomMulti", &AP_HitSlowPreset::ZoomMulti); }
};

}  // namespace game
