#include "damage/DamageZone.h"

#include "platform/core/GameObject.h"
#include "weapon/AS_Bullet.h"

namespace game {

using namespace platform;

void DamageZone::Reflect(TypeBuilder<DamageZone>& t) {
    t.field("Suffix", &DamageZone::Suffix)
        .field("DamageMult", &DamageZone::DamageMult)
        .field("damageManage", &DamageZone::damageManage);
}

void DamageZone::Start() {
    if (!damageManage && RootObject) damageManage = RootObject->GetComponent<DamageManager>();
    // An animal placed inside a group (a mission's dogs) has the group as its root: the holder is
    // then the nearest one above the zone.
    if (!damageManage) damageManage = GetComponentInParent<DamageManager>();
}

void DamageZone::OnHit(const RayHit& hit, AS_Bullet& bullet) {
    const float distance = Distance(bullet.pointShoot, hit.point);
    // The holder goes with the dead animal; its zones then only sound.
    if (DamageManager* holder = damageManage.get()) {
        const Vector3 velocity = bullet.transform()->forward() * static_cast<float>(bullet.HitForce);
        holder->ApplyDamage(ZoneDamage(DamageMult, bullet.Damage), velocity, distance, Suffix);
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace game
