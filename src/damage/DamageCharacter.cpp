/*
 * Keeps a character's health and turns its loss into a bar, sounds and a death. Both damage
 * messages show the bar's frame and then go through Lose, which subtracts the health and decides
 * when Death runs. Death then splits by tag: a player fails the level through the HUD, an enemy is
 * reported to the objectives.
 */
#include "damage/DamageCharacter.h"

#include <spdlog/spdlog.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace game {

using namespace platform;

void DamageCharacter::Reflect(TypeBuilder<DamageCharacter>& t) {
    t.field("TotalHealth", &DamageCharacter::TotalHealth)
        .field("currentHealth", &DamageCharacter::currentHealth)
        .field("DeathObject", &DamageCharacter::DeathObject)
        .field("HealthBar", &DamageCharacter::HealthBar)
        .field("hitsound", &DamageCharacter::hitsound)
        .field("deadSound", &DamageCharacter::deadSound)
        .field("audioSource", &DamageCharacter::audioSource)
        .field("PlayerDied", &DamageCharacter::PlayerDied)
        .method("ApplyDamage", &DamageCharacter::ApplyDamage)
        .method("Damage", &DamageCharacter::Damage)
        .method("Death", &DamageCharacter::Death);
}

void DamageCharacter::Start() {
    PlayerDied = false;
    // Whatever currentHealth was loaded with is overwritten here, so a character starts at full
    // health.
    currentHealth = TotalHealth;
    if (HealthBar) HealthBar->fillAmount = 1.f;
}

void DamageCharacter::Play(const Asset<SoundClipData>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// A character without a bar has no frame to show.
void DamageCharacter::ShowFrame(bool on) {
    if (!HealthBar) return;
    if (Transform* frame = HealthBar->transform()->parent()) frame->gameObject()->SetActive(on);
}

void DamageCharacter::Lose(float damageReceived) {
    currentHealth -= damageReceived;
    // With TotalHealth 100, a first hit of 30 leaves 70 and a fill of 0.7; a total of zero skips
    // the division.
    if (HealthBar && TotalHealth > 0.f) HealthBar->fillAmount = currentHealth / TotalHealth;
    // The two flags keep later hits from repeating the death; Death does not test them itself.
    if (currentHealth <= 0.f && !PlayerDied && !enemyDied_) Death();
}

void DamageCharacter::ApplyDamage(float damageReceived) {
    if (gameObject()->CompareTag("Player")) Play(hitsound);
    // Shown before Lose, because a fatal hit hides the frame again in Death.
    ShowFrame(true);
    spdlog::info("DamageCalled");
    Lose(damageReceived);
}

void DamageCharacter::Damage(float damageReceived) {
    Play(hitsound);
    ShowFrame(true);
    spdlog::info("DamageCalled");
    const std::string& name = gameObject()->name();
    // The match is a case-sensitive substring, and only this branch triggers a hit animation.
    if (name.find("Lion") != std::string::npos) {
        if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Hit");
        spdlog::info("its Lion man");
    } else if (name.find("Tiger") != std::string::npos) {
        spdlog::info("its tiger man");
    }
    Lose(damageReceived);
}

void DamageCharacter::Death() {
    ShowFrame(false);
    GameObject* self = gameObject();
    if (DeathObject) {
        Instantiate(DeathObject.get(), transform()->position(), transform()->rotation());
        platform::Destroy(self);
    }
    if (self->CompareTag("Player")) {
        Play(deadSound);
        // A level already won or left is not failed by a death that comes after.
        brenk_GamePlay_UI_Handler* hud = brenk_GamePlay_UI_Handler::instance.get();
        if (hud && !hud->LevelEnded()) hud->Level_Failed();
        spdlog::info("fail1");
        PlayerDied = true;
        spdlog::info("PlayerDied");
    } else if (self->CompareTag("Enemy")) {
        // Set before the report, so damage arriving during the message cannot start a second death
        // through Lose.
        enemyDied_ = true;
        ReportEnemyKilled();
        Play(deadSound);
    }
}

void DamageCharacter::ReportEnemyKilled() {
    // The objectives answer "EnemyKilled" by name; a level without them has nothing to count.
    for (const auto& go : Engine::Current()->objects())
        if (go->activeInHierarchy() && !go->isMarkedForRemoval() && go->GetComponent("ObjectiveHandler")) {
            // Only the first active handler found is told, so one death sends one message.
            go->SendMessage("EnemyKilled");
            break;
        }
}

}  // namespace game
