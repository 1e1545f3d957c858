#pragma once
// A quick cut: a brief slow-down on the first sight, a short look at the target, and back.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_FastHit : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<AP_FastHit>& t) { t.field("ZoomMulti", &AP_FastHit::ZoomMulti); }
};

}  // namespace game
