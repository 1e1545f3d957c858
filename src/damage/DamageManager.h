#pragma once
// Health of a huntable animal. Its zones deal the damage; at zero it counts the kill once, asks the
// HUD whether the level is won, swaps the animal for a corpse in the same pose and awards score.
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace game {

class DamageManager : public platform::Behaviour {
public:
    // Animals killed in the current level; the level logic resets it.
    static inline int KilledAnimal = 0;

    // Corpse variants by death variant: 0 body kill, 2 vital kill.
    std::vector<platform::Ref<platform::GameObject>> deadbody;
    std::vector<platform::Asset<platform::SoundClipData>> hitsound;
    int hp = 100;
    int Score = 10;
    bool isDead = false;

    void Start() override;
    void Update() override;

    void ApplyDamage(int damage, platform::Vector3 velocity, float distance, int suffix);
    // The same without the death check; the per-frame check finishes the animal.
    void ApplyDamage(int damage, platform::Vector3 velocity, float distance);
    void Dead(int suffix);
    void AfterDead(int suffix);
    // Gives `target` and its children the world pose of their namesakes under `source`.
    static void CopyTransformsRecurse(const platform::Transform& source, platform::GameObject& target);

    float distance() const { return distancedamage; }

    static void Reflect(platform::TypeBuilder<DamageManager>& t);

private:
    float distancedamage = 0.f;
};

}  // namespace game
