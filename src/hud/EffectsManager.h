#pragma once
// A pool of particle effects (each with an optional sound) that scene bindings play at a point.
// A bullet's impacts come from it too: entry 0 where it strikes scenery, entry 1 an animal.
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class EffectsManager : public platform::Behaviour {
public:
    static inline platform::Ref<EffectsManager> _instanc;
    static EffectsManager* Instance() { return _instanc.get(); }

    std::vector<platform::Ref<platform::ParticleSystem>> effects;
    std::vector<platform::Asset<platform::SoundClipData>> effectClips;  // same indexing as effects

    void Awake() override;
    void Start() override;

    // `index` must be a valid effect index.
    void PlayEffect(int index, platform::Vector3 position);
    void StopEffects();
    // An impact at `point`, facing out along `normal`; false when the pool has no such entry.
    bool PlayImpact(int index, platform::Vector3 point, platform::Vector3 normal);
    static constexpr int kSceneryImpact = 0;
    static constexpr int kAnimalImpact = 1;

    static void Reflect(platform::TypeBuilder<EffectsManager>& t) {
        t.field("effects", &EffectsManager::effects).field("effectClips", &EffectsManager::effectClips);
    }

private:
    platform::Ref<platform::AudioSource> effectSource;
};

}  // namespace game
