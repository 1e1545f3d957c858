/*
 * Plays one randomly picked clip when the object starts, then keeps the source's pitch in step
 * with the game's time scale every frame.
 */
#include "damage/AS_SoundOnHit.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void AS_SoundOnHit::Reflect(TypeBuilder<AS_SoundOnHit>& t) { t.field("Sounds", &AS_SoundOnHit::Sounds); }

// Slow motion lowers the pitch, but not below half: a time scale of 0.2 gives 0.5.
float AS_SoundOnHit::PitchNow() { return std::max(Time::timeScale, 0.5f); }

void AS_SoundOnHit::Start() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source || Sounds.empty()) return;
    source->pitch = PitchNow();
    // Range excludes its upper bound, so the index stays inside Sounds.
    const auto& clip = Sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(Sounds.size())))];
    if (clip) source->PlayOneShot(clip);
}

void AS_SoundOnHit::Update() {
    if (AudioSource* source = GetComponent<AudioSource>()) source->pitch = PitchNow();
}

}  // namespace game
