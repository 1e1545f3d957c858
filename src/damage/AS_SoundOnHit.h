#pragma once
// The temporary "SoundHit" emitter of an impact: plays one of the zone's clips at random and keeps
// its pitch with the time scale, so a hit in slow motion sounds slowed (never below half pitch).
// The sound reaches the hunter as late as it travels (game time, so slow motion stretches it too).
#include <vector>

#include "platform/core/Math.h"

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
    // Seconds the sound takes from `point` to the listener heard now (0 without one).
    static float TravelTime(platform::Vector3 point);

    static void Reflect(platform::TypeBuilder<AS_SoundOnHit>& t);

private:
    void Play();
    float wait_ = 0.f;  // seconds left until the sound arrives; below zero once played
};

}  // namespace game
