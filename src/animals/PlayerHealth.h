#pragma once
// The one health of the player that every attack lowers: the animal AI's charges ("DamagePlayer")
// and the bites of a biter's volume (Hurt). It regenerates one point a second up to 100, shows
// itself as a percentage on "HealthText", flashes the blood overlay with a hurt sound on each hit,
// and at zero fails the level with the death panel naming the killer.
#include <string>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerHealth : public platform::Behaviour {
public:
    static constexpr float kCap = 100.f;
    static constexpr float kOverlaySeconds = 1.f;

    float startingHealth = 100.f;
    float currentHealth = 100.f;
    platform::Ref<platform::Text> healthText;
    platform::Asset<platform::SoundClipData> hurtSound;

    void Awake() override;
    void Start() override;
    void Update() override;
    // An attack of the animal AI: the attacker is the nearest animal that is biting.
    void DamagePlayer(float damageTaken);
    // Any attack whose attacker is known ("lion", "dog").
    void Hurt(float damage, const std::string& cause);
    void HideBlood();

    bool dead() const { return dead_; }
    const std::string& killedBy() const { return killedBy_; }

    // The health as shown: plain decimal notation, then "%" (70 -> "70%", 95.5 -> "95.5%").
    static std::string Format(float health);
    // The attacker as a player names it: an animal AI's kind, else a dog or the object's name.
    static std::string CauseOf(platform::GameObject& attacker);

    static void Reflect(platform::TypeBuilder<PlayerHealth>& t);

private:
    void Show();
    void FindDisplay();
    float timer = 0.f;
    bool dead_ = false;
    std::string killedBy_;
    platform::Ref<platform::GameObject> blood_;
};

}  // namespace game
