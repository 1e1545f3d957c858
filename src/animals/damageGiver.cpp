/*
 * Turns a player's contact with a trigger volume into lost health and a brief overlay. Start looks
 * up the overlay object and keeps it in DamageImage; OnTriggerEnter shows it, schedules HideImage
 * and passes the damage to the player's DamageCharacter. With no overlay found, the damage still
 * goes through.
 */
#include "animals/damageGiver.h"

#include <spdlog/spdlog.h>

#include "damage/DamageCharacter.h"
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
    // The HUD's blood overlay: the object "BloodImage" under the HUD on the "GameController".
    if (platform::GameObject* controller = platform::GameObject::FindWithTag("GameController"))
        if (platform::Transform* blood = controller->transform()->Find("BloodImage"))
            DamageImage = platform::Ref<platform::GameObject>(blood->gameObject());
    // An image set before Start is kept when the HUD lookup finds none; the search by name runs
    // only if the reference is still empty.
    if (!DamageImage)
        if (platform::GameObject* blood = platform::GameObject::Find("BloodImage"))
            DamageImage = platform::Ref<platform::GameObject>(blood);
}

void damageGiver::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* go = other.gameObject();
    spdlog::info("Trigger {}", go->tag());
    if (!go->CompareTag("Player")) return;
    if (platform::GameObject* img = DamageImage.get()) img->SetActive(true);
    // The string must match the name registered in Reflect.
    Invoke("HideImage", kOverlaySeconds);
    if (auto* health = go->GetComponent<DamageCharacter>()) health->ApplyDamage(static_cast<float>(DamageHealth));
}

void damageGiver::HideImage() {
    if (platform::GameObject* img = DamageImage.get()) img->SetActive(false);
}

void damageGiver::OnDestroy() { spdlog::info("Script was destroyed"); }

}  // namespace game
