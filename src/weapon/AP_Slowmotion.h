#pragma once
// Slows the world on the first sight of a target and films the bullet's flight from close behind it;
// the strike hands the view back.
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_Slowmotion : public AS_ActionPreset {
public:
    float ZoomMulti = 1.f;
    // The most real seconds it films a flight that never ends in a strike.
    static constexpr float kFlightSeconds = 10.f;

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<AP_Slowmotion>& t) { t.field("ZoomMulti", &AP_Slowmotion::ZoomMulti); }
};

}  // namespace game
