#pragma once
// The temporary "SoundHit" emitter of an impact: plays one of the zone's clips at random and keeps
// its pitch with the time scale, so a hit in slow motion sounds slowed (never below half pitch).
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class AS_SoundOnHit : public platform::Behaviour {
public:
    std::vector<platform::Asset<platform::SoundClipData>> Sounds;

    void Start() override;
    void Update() override;

    static float PitchNow();

    static void Reflect(platform::TypeBuilder<AS_SoundOnHit>& t);
};

}  // namespace game
