#pragma once
// The player's health against the animal AI's attacks: regenerates one point a second up to 100,
// shows itself as a percentage on "HealthText", and at zero restarts the current scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerHealth : public platform::Behaviour {
public:
    static constexpr float kCap = 100.f;

    float startingHealth = 100.f;
    float currentHealth = 100.f;
    platform::Ref<platform::Text> healthText;

    void Awake() override;
    void Update() override;
    void DamagePlayer(float damageTaken);

    // The health as shown: plain decimal notation, then "%" (70 -> "70%", 95.5 -> "95.5%").
    static std::string Format(float health);

    static void Reflect(platform::TypeBuilder<PlayerHealth>& t);

private:
    void Show();
    float timer = 0.f;
};

}  // namespace game
