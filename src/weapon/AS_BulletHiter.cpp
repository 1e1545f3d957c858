/*
 * Gives hit zones their shared groundwork: it settles which root object a zone belongs to, and
 * spawns a short-lived emitter at a struck point that hands the clips to AS_SoundOnHit.
 */
#include "weapon/AS_BulletHiter.h"

#include "damage/AS_SoundOnHit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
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

// The emitter is an object of its own, not parented to the zone, so it stays at the struck point;
// a travel time of 0.5 s makes it last 3.5 s.
void AS_BulletHiter::AddAudio(platform::Vector3 point) {
    platform::GameObject* emitter = platform::GameObject::Create("SoundHit");
    emitter->transform()->SetPosition(point);
    auto* source = emitter->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    emitter->AddComponent<AS_SoundOnHit>()->Sounds = Sounds;
    // Kept until the sound has reached the hunter and played out.
    platform::Destroy(emitter, 3.f + AS_SoundOnHit::TravelTime(point));
}

}  // namespace game
