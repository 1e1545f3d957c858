/*
 * Holds the player's health, restores it over time and writes it to a text label. DamagePlayer
 * takes health away and, when none is left, resets the level's static state and reloads the active
 * scene.
 */
#include "animals/PlayerHealth.h"

#include <cstdio>
#include <string>

#include "damage/DamageManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "state/GlobalScripts.h"

namespace game {

void PlayerHealth::Reflect(platform::TypeBuilder<PlayerHealth>& t) {
    t.field("startingHealth", &PlayerHealth::startingHealth)
        .field("currentHealth", &PlayerHealth::currentHealth)
        .field("healthText", &PlayerHealth::healthText)
        .method("DamagePlayer", &PlayerHealth::DamagePlayer);
}

std::string PlayerHealth::Format(float health) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 33.333334 is shown as 33.3333%.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(health));
    return std::string(buf) + "%";
}

void PlayerHealth::Awake() {
    currentHealth = startingHealth;
    // A label found by name replaces the one set in the scene; if none is found, that one stays.
    if (platform::GameObject* label = platform::GameObject::Find("HealthText"))
        healthText = platform::Ref<platform::Text>(label->GetComponent<platform::Text>());
    Show();
}

void PlayerHealth::Show() {
    if (platform::Text* t = healthText.get()) t->SetText(Format(currentHealth));
}

void PlayerHealth::Update() {
    timer += platform::Time::deltaTime;
    // The timer also runs at full health, so the first point after a hit may come back in less
    // than a second.
    if (timer >= 1.f && currentHealth < kCap) {
        currentHealth += 1.f;
        timer = 0.f;
    }
    if (healthText) Show();
}

void PlayerHealth::DamagePlayer(float damageTaken) {
    currentHealth -= damageTaken;
    Show();
    if (currentHealth > 0.f) return;
    // The level starts over from its beginning: no kills yet, and the clock waits for the objective's
    // OK again. Saved progress is left as it is.
    DamageManager::KilledAnimal = 0;
    GlobalScripts::GameStarted = false;
    // Loading a scene does not reset static members, which is why the two above are set by hand
    // first.
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().name);
}

}  // namespace game
