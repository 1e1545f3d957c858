/*
 * Polls the health on its own object and redraws the bar once it differs from the cached value.
 * Start fills the cache without touching the image, so the scene's fill stays until the first
 * change; after that ChangeHealthBar reads both numbers again and sets the fill.
 */
#include "animals/Change_Health_Bar.h"

#include <spdlog/spdlog.h>

#include "animals/PlayerHealth.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

void Change_Health_Bar::Reflect(platform::TypeBuilder<Change_Health_Bar>& t) {
    t.field("Healthbar", &Change_Health_Bar::Healthbar)
        .field("currentHelth", &Change_Health_Bar::currentHelth)
        .field("TotalHealth", &Change_Health_Bar::TotalHealth)
        .method("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
}

void Change_Health_Bar::Read() {
    if (auto* ai = GetComponent<platform::AnimalAI>()) {
        currentHelth = ai->currentHealth;
        TotalHealth = ai->startingHealth;
    } else if (auto* player = GetComponent<PlayerHealth>()) {
        // On the player rig the bar shows the one health every bite lowers.
        currentHelth = player->currentHealth;
        TotalHealth = player->startingHealth;
    }
}

// With neither component present it returns the cached value, so Update sees no difference and
// leaves the bar alone.
float Change_Health_Bar::Live() const {
    if (auto* ai = GetComponent<platform::AnimalAI>()) return ai->currentHealth;
    if (auto* player = GetComponent<PlayerHealth>()) return player->currentHealth;
    return currentHelth;
}

void Change_Health_Bar::Start() { Read(); }

void Change_Health_Bar::Update() {
    if (Live() != currentHelth) ChangeHealthBar();
}

void Change_Health_Bar::ChangeHealthBar() {
    spdlog::info("Health Called");
    const std::string& name = gameObject()->name();
    if (name.find("elephant") != std::string::npos) spdlog::info("its elephant man ");
    if (name.find("Hippo") != std::string::npos) spdlog::info("its hippo man ");
    platform::Image* bar = Healthbar.get();
    platform::Transform* frame = bar ? bar->transform()->parent() : nullptr;
    if (frame) frame->gameObject()->SetActive(true);
    Read();
    // A starting health of zero would divide by zero, so the fill then keeps its old value. Health
    // 30 of 120 gives 0.25.
    if (bar && TotalHealth > 0.f) bar->fillAmount = currentHelth / TotalHealth;
    if (name.find("Deer") != std::string::npos) spdlog::info("its deer man");
    // An empty bar hides its whole frame; the next change shows it again above.
    if (bar && bar->fillAmount <= 0.f && frame) frame->gameObject()->SetActive(false);
}

}  // namespace game
