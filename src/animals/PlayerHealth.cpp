#include "animals/PlayerHealth.h"

#include <cstdio>
#include <limits>
#include <string>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/ai/AnimalAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/GlobalScripts.h"

namespace game {

using platform::GameObject;

void PlayerHealth::Reflect(platform::TypeBuilder<PlayerHealth>& t) {
    t.field("startingHealth", &PlayerHealth::startingHealth)
        .field("currentHealth", &PlayerHealth::currentHealth)
        .field("healthText", &PlayerHealth::healthText)
        .field("hurtSound", &PlayerHealth::hurtSound)
        .method("DamagePlayer", &PlayerHealth::DamagePlayer)
        .method("HideBlood", &PlayerHealth::HideBlood);
}

std::string PlayerHealth::Format(float health) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 33.333334 is shown as 33.3333%.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(health));
    return std::string(buf) + "%";
}

std::string PlayerHealth::CauseOf(GameObject& attacker) {
    for (platform::Transform* t = attacker.transform(); t; t = t->parent()) {
        if (auto* ai = t->gameObject()->GetComponent<platform::AnimalAI>(); ai && !ai->kind.empty()) return ai->kind;
        if (t->gameObject()->name().find("Dog") != std::string::npos) return "dog";
    }
    return attacker.transform()->root()->gameObject()->name();
}

void PlayerHealth::Awake() {
    currentHealth = startingHealth;
    FindDisplay();
    Show();
}

// The HUD may come after the player in the scene: looked up again before the first frame.
void PlayerHealth::Start() {
    if (!healthText) FindDisplay();
    Show();
}

void PlayerHealth::FindDisplay() {
    if (GameObject* label = GameObject::Find("HealthText")) {
        healthText = platform::Ref<platform::Text>(label->GetComponent<platform::Text>());
        if (platform::Transform* hud = label->transform()->parent())
            if (platform::Transform* b = hud->Find("BloodImage")) blood_ = platform::Ref<GameObject>(b->gameObject());
    }
}

void PlayerHealth::Show() {
    if (platform::Text* t = healthText.get()) t->SetText(Format(currentHealth));
}

void PlayerHealth::Update() {
    timer += platform::Time::deltaTime;
    if (!dead_ && timer >= 1.f && currentHealth < kCap) {
        currentHealth += 1.f;
        timer = 0.f;
    }
    if (healthText) Show();
}

void PlayerHealth::DamagePlayer(float damageTaken) {
    // The package names no attacker; the nearest animal in its attack is the one that bit.
    std::string cause = "animal";
    float best = std::numeric_limits<float>::max();
    const platform::Vector3 me = transform()->position();
    for (platform::AnimalAI* ai : platform::FindObjectsOfType<platform::AnimalAI>()) {
        if (ai->state() != platform::AnimalState::Attack) continue;
        const float d = platform::Distance(ai->transform()->position(), me);
        if (d < best) {
            best = d;
            cause = CauseOf(*ai->gameObject());
        }
    }
    Hurt(damageTaken, cause);
}

void PlayerHealth::Hurt(float damage, const std::string& cause) {
    // Only a level in play wounds: not one that has ended (won, timed out, this death), nor one
    // paused or being left (a restart's loading bar runs the world at full speed, and a death there
    // would stop it behind the loading panel).
    if (dead_ || GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    currentHealth -= damage;
    Show();
    if (GameObject* b = blood_.get()) {
        b->SetActive(true);
        CancelInvoke("HideBlood");
        Invoke("HideBlood", kOverlaySeconds);
    }
    if (hurtSound)
        if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(hurtSound);
    if (currentHealth > 0.f) return;
    currentHealth = 0.f;
    Show();
    dead_ = true;
    killedBy_ = cause;
    if (auto* hud = brenk_GamePlay_UI_Handler::instance.get()) hud->Player_Killed(cause);
}

void PlayerHealth::HideBlood() {
    if (GameObject* b = blood_.get()) b->SetActive(false);
}

}  // namespace game
