/*
 * Turns a player's contact with a trigger volume into a short blood overlay and a loss of health.
 * Start settles which overlay object to use, and OnTriggerEnter shows it, schedules HideImage and
 * passes the hit on to the player's health component.
 */
#include "animals/damageGiver.h"

#include <spdlog/spdlog.h>

#include "animals/PlayerHealth.h"
#include "damage/DamageCharacter.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/physics/Collider.h"

namespace game {

void damageGiver::Reflect(platform::TypeBuilder<damageGiver>& t) {
    t.field("DamageToGive", &damageGiver::DamageToGive)
        .field("HitFx", &damageGiver::HitFx)
        .field("DamageImage", &damageGiver::DamageImage)
        .field("DamageHealth", &damageGiver::DamageHealth)
        .method("HideImage", &damageGiver::HideImage);
}

void damageGiver::Start() {
    // The HUD's blood overlay; a HUD that does not name one has it on its own canvas.
    if (platform::GameObject* controller = platform::GameObject::FindWithTag("GameController")) {
        // Replaces a DamageImage set beforehand, even with an empty reference, which is what lets
        // the searches by name below run.
        if (auto* hud = controller->GetComponent<brenk_GamePlay_UI_Handler>()) DamageImage = hud->BloodImage;
        if (!DamageImage)
            if (platform::Transform* blood = controller->transform()->Find("BloodImage"))
                DamageImage = platform::Ref<platform::GameObject>(blood->gameObject());
    }
    // Also reached when nothing carries the GameController tag. If this fails too, DamageImage
    // stays empty and hits still cost health, just without the overlay.
    if (!DamageImage)
        if (platform::GameObject* canvas = platform::GameObject::Find("HealthHud"))
            if (platform::Transform* blood = canvas->transform()->Find("BloodImage"))
                DamageImage = platform::Ref<platform::GameObject>(blood->gameObject());
}

// Damage is dealt per entry, not per second of contact: with DamageHealth at 10, a player at 70
// drops to 60. CauseOf climbs from this volume through its parents, so the kind of an animal AI
// above it becomes the named killer.
void damageGiver::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* go = other.gameObject();
    spdlog::info("Trigger {}", go->tag());
    if (!go->CompareTag("Player")) return;
    if (platform::GameObject* img = DamageImage.get()) img->SetActive(true);
    Invoke("HideImage", kOverlaySeconds);
    // The health the player sees is the one a bite lowers; a player without it keeps the character health.
    if (auto* seen = go->GetComponent<PlayerHealth>())
        seen->Hurt(static_cast<float>(DamageHealth), PlayerHealth::CauseOf(*gameObject()));
    else if (auto* health = go->GetComponent<DamageCharacter>())
        health->ApplyDamage(static_cast<float>(DamageHealth));
}

void damageGiver::HideImage() {
    if (platform::GameObject* img = DamageImage.get()) img->SetActive(false);
}

void damageGiver::OnDestroy() { spdlog::info("Script was destroyed"); }

}  // namespace game
