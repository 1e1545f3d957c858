#pragma once
// Base of every hit zone: a component on one of an animal's zone colliders (or on scenery that
// only makes a sound). The bullet calls OnHit before it sends its damage message.
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics.h"

namespace game {

class AS_Bullet;

class AS_BulletHiter : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> ParticleHit;
    platform::Ref<platform::GameObject> DecayFX;
    float DecayDuration = 10.f;
    // The animal's root; the top of the zone's hierarchy when left empty.
    platform::Ref<platform::GameObject> RootObject;
    std::vector<platform::Asset<platform::SoundClipData>> Sounds;

    void Awake() override;
    virtual void OnHit(const platform::RayHit& hit, AS_Bullet& bullet) {}
    // A "SoundHit" emitter at `point` plays one of `Sounds`; it goes 3 s later.
    void AddAudio(platform::Vector3 point);

    static void Reflect(platform::TypeBuilder<AS_BulletHiter>& t);
};

}  // namespace game
