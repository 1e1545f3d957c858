/*
 * Holds an animal's hit points and carries out its death. The four-argument ApplyDamage lets the
 * three-argument one subtract, then calls Dead at zero; Update catches hit points that reached
 * zero some other way, or a death that left the animal in place. Dead does its counting once,
 * behind isDead, then swaps in the corpse, and AfterDead passes the score on with the distance of
 * the last hit. An AI component, where present, is told the remaining health after each hit.
 */
#include "damage/DamageManager.h"

#include <algorithm>
#include <limits>

#include "damage/DamageCharacter.h"
#include "hud/ScoreManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "weapon/Gun.h"
#include "weapon/ShotSpawn.h"

namespace game {

using namespace platform;

void DamageManager::Reflect(TypeBuilder<DamageManager>& t) {
    t.field("deadbody", &DamageManager::deadbody)
        .field("hitsound", &DamageManager::hitsound)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("isDead", &DamageManager::isDead);
}

void DamageManager::Start() {
    isDead = false;
    // The hit points are the animal's one health: its AI shows them and reacts to each wound.
    if (auto* ai = GetComponent<platform::AnimalAI>()) {
        ai->healthOwned = true;
        // At least 1, so an hp of zero or less from the scene does not start the AI without
        // health; hp itself stays unchanged.
        ai->startingHealth = ai->currentHealth = static_cast<float>(std::max(hp, 1));
    }
}

void DamageManager::Update() {
    if (hp > 0) return;
    // A kill whose variant has no corpse is finished here with any corpse there is.
    const int n = static_cast<int>(deadbody.size());
    Dead(n > 0 ? Random::Range(0, n) : -1);
}

void DamageManager::ApplyDamage(int damage, Vector3 velocity, float distance, int suffix) {
    // An animal already at zero takes no more hits, so Dead is not run again from here.
    if (hp < 1) return;
    ApplyDamage(damage, velocity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, Vector3, float distance) {
    if (hp < 1) return;
    // Saturates instead of wrapping past the lowest int.
    hp = damage > 0 && hp < std::numeric_limits<int>::min() + damage ? std::numeric_limits<int>::min() : hp - damage;
    distancedamage = distance;
    // The AI is not given a negative health: 10 points less 30 leaves hp at -20, but Wound gets 0.
    if (auto* ai = GetComponent<platform::AnimalAI>()) ai->Wound(static_cast<float>(std::max(hp, 0)));
}

void DamageManager::Dead(int suffix) {
    if (!isDead) {
        if (Gun* gun = Gun::instance.get())
            if (gun->crossHairOwnUse && gun->crossHairOwnUse->enabled() && gun->mainSlider) {
                gun->mainSlider->SetValue(0.f);
                gun->mainSlider->gameObject()->SetActive(false);
            }
        // Counted before the HUD is asked below, so this kill is already in the total.
        ++KilledAnimal;
        // A mission's kill objective counts its animals as they die.
        if (gameObject()->CompareTag("Enemy")) DamageCharacter::ReportEnemyKilled();
        if (brenk_GamePlay_UI_Handler* hud = brenk_GamePlay_UI_Handler::instance.get()) hud->Complete_level();
        isDead = true;
    }
    GameObject* animal = gameObject();
    Transform* self = transform();
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size()) && deadbody[static_cast<size_t>(suffix)]) {
        if (GameObject* corpse = SpawnFromTemplate(*deadbody[static_cast<size_t>(suffix)], self->position(), self->rotation())) {
            CopyTransformsRecurse(*self, *corpse);
            platform::Destroy(corpse, 5.f);
        }
        platform::Destroy(animal, 1.f);
        animal->SetActive(false);
    } else if (deadbody.empty()) {
        // Nothing to leave behind: the animal still goes.
        platform::Destroy(animal, 1.f);
        animal->SetActive(false);
    }
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    // A vital kill pays five times: a Score of 10 gives 50.
    const int score = suffix == 2 ? 5 * Score : Score;
    if (ScoreManager* widget = FindObjectOfType<ScoreManager>()) widget->AddScore(score, distancedamage);
}

void DamageManager::CopyTransformsRecurse(const Transform& source, GameObject& target) {
    Transform* t = target.transform();
    // The parent's world pose goes first, since moving it later would carry the already placed
    // children along.
    t->SetPosition(source.position());
    t->SetRotation(source.rotation());
    for (Transform* child : t->children()) {
        for (Transform* namesake : source.children())
            if (namesake->name() == child->name()) {
                CopyTransformsRecurse(*namesake, *child->gameObject());
                break;
            }
    }
}

}  // namespace game
