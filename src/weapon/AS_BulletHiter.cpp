#include "weapon/AS_BulletHiter.h"

#include "platform/core/GameObject.h"

namespace game {

void AS_BulletHiter::Reflect(platform::TypeBuilder<AS_BulletHiter>& t) {
    t.field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("Sounds", &AS_BulletHiter::Sounds);
}

void AS_BulletHiter::Awake() {
    if (!RootObject) RootObject = transform()->root()->gameObject();
}

}  // namespace game
