/*
 * Plays one impact clip once the sound has had time to reach the listener, and keeps the source's
 * pitch tied to the time scale. Start sets the countdown, Update runs it down in game time, and
 * Play ends it.
 */
#include "damage/AS_SoundOnHit.h"

#include <algorithm>

#include "platform/ai/AnimalAI.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

using namespace platform;

void AS_SoundOnHit::Reflect(TypeBuilder<AS_SoundOnHit>& t) { t.field("Sounds", &AS_SoundOnHit::Sounds); }

// At a time scale of 0.3 the pitch stays at 0.5; at 1 it is 1.
float AS_SoundOnHit::PitchNow() { return std::max(Time::timeScale, 0.5f); }

float AS_SoundOnHit::TravelTime(Vector3 point) {
    const AudioListener* ear = AudioSystem::Get().Heard();
    return ear ? Distance(ear->transform()->position(), point) / AnimalAI::kSoundSpeed : 0.f;
}

void AS_SoundOnHit::Start() {
    wait_ = TravelTime(transform()->position());
    if (wait_ <= 0.f) Play();
}

void AS_SoundOnHit::Update() {
    if (wait_ > 0.f) {
        wait_ -= Time::deltaTime;
        if (wait_ <= 0.f) Play();
    }
    if (AudioSource* source = GetComponent<AudioSource>()) source->pitch = PitchNow();
}

void AS_SoundOnHit::Play() {
    // Set before the early return, so a missing source or an empty clip list also ends the wait.
    wait_ = -1.f;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source || Sounds.empty()) return;
    source->pitch = PitchNow();
    const auto& clip = Sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(Sounds.size())))];
    if (clip) source->PlayOneShot(clip);
}

}  // namespace game
