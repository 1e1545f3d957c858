#pragma once
// A hit zone that hurts: deals the bullet's damage, scaled by the zone's multiplier, to the animal's
// health holder, then plays its impact sound. The zone classes differ only in their defaults.
#include "damage/DamageManager.h"
#include "platform/core/Ref.h"
#include "weapon/AS_BulletHiter.h"

namespace game {

class DamageZone : public AS_BulletHiter {
public:
    // Death variant handed to the health holder; 2 marks a vital zone.
    int Suffix = 0;
    float DamageMult = 1.f;
    platform::Ref<DamageManager> damageManage;

    void Start() override;
    void OnHit(const platform::RayHit& hit, AS_Bullet& bullet) override;

    // The multiplied damage, truncated toward zero.
    static int ZoneDamage(float mult, int damage) { return static_cast<int>(mult * static_cast<float>(damage)); }

    static void Reflect(platform::TypeBuilder<DamageZone>& t);

protected:
    DamageZone(int suffix, float mult) : Suffix(suffix), DamageMult(mult) {}
};

}  // namespace game
