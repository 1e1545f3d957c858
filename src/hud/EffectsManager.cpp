/*
 * Keeps effects and sounds paired by index: playing an entry moves its particle system, restarts
 * it and starts its clip. PlayImpact is the bounds-checked way in and adds the facing; PlayEffect
 * indexes directly. Sounds share the one source that Awake fetches.
 */
#include "hud/EffectsManager.h"

#include "platform/core/Transform.h"

namespace game {

void EffectsManager::Awake() { effectSource = GetComponent<platform::AudioSource>(); }

void EffectsManager::Start() {
    _instanc = this;
    // Padding with empty clips lets PlayEffect use one index for both lists.
    if (effectClips.size() < effects.size()) effectClips.resize(effects.size());
    StopEffects();
}

void EffectsManager::PlayEffect(int index, platform::Vector3 position) {
    platform::ParticleSystem* fx = effects[static_cast<size_t>(index)].get();
    if (fx) {
        fx->transform()->SetPosition(position);
        if (fx->isPlaying()) fx->Stop();
        fx->Play();
    }
    const auto& clip = effectClips[static_cast<size_t>(index)];
    if (clip)
        if (platform::AudioSource* src = effectSource.get()) {
            src->clip = clip;
            src->Play();
        }
}

bool EffectsManager::PlayImpact(int index, platform::Vector3 point, platform::Vector3 normal) {
    if (index < 0 || index >= static_cast<int>(effects.size()) || !effects[size_t(index)]) return false;
    PlayEffect(index, point);
    // A near-zero normal gives no direction, so the effect keeps its previous facing.
    if (platform::Magnitude(normal) > 1e-4f) effects[size_t(index)]->transform()->SetForward(normal);
    return true;
}

void EffectsManager::StopEffects() {
    for (const auto& e : effects)
        if (platform::ParticleSystem* fx = e.get()) fx->Stop();
}

}  // namespace game
