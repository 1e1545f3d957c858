#pragma once
// Health of the player (tag "Player") or of a character tagged "Enemy": takes the bullet's
// "ApplyDamage" message and the bites of attacking animals, drives a health bar, and at zero
// fails the level (player) or reports a killed enemy to the objectives.
#include <string>

#include "platform/assets/SoundClipData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"

namespace game {

class DamageCharacter : public platform::Behaviour {
public:
    float TotalHealth = 100.f;
    float currentHealth = 100.f;
    platform::Ref<platform::GameObject> DeathObject;
    // Its parent is the bar's frame, shown on damage and hidden at death.
    platform::Ref<platform::Image> HealthBar;
    platform::Asset<platform::SoundClipData> hitsound, deadSound;
    platform::Ref<platform::AudioSource> audioSource;
    bool PlayerDied = false;

    void Start() override;

    void ApplyDamage(float damageReceived);
    // Reached only as the message "Damage".
    void Damage(float damageReceived);
    void Death();
    // Tells the level's objectives that an "Enemy" died.
    static void ReportEnemyKilled();

    static void Reflect(platform::TypeBuilder<DamageCharacter>& t);

private:
    void Play(const platform::Asset<platform::SoundClipData>& clip);
    void ShowFrame(bool on);
    void Lose(float damageReceived);

    bool enemyDied_ = false;  // a dead enemy is counted once
};

}  // namespace game
