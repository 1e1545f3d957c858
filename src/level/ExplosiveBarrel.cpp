/*
 * Wears hp down hit by hit in ApplyDamage; the hit that takes it to zero or below shows the blast,
 * hides the wrecks, runs the bindings and switches the barrel itself off last.
 */
#include "level/ExplosiveBarrel.h"

namespace game {

void ExplosiveBarrel::Reflect(platform::TypeBuilder<ExplosiveBarrel>& t) {
    t.field("hp", &ExplosiveBarrel::hp)
        .field("Blast", &ExplosiveBarrel::Blast)
        .field("Wrecks", &ExplosiveBarrel::Wrecks)
        .field("onDestroyed", &ExplosiveBarrel::onDestroyed)
        .method("ApplyDamage", &ExplosiveBarrel::ApplyDamage);
}

void ExplosiveBarrel::ApplyDamage(float damage) {
    // A second bullet into the wreck changes nothing.
    if (destroyed_ || damage <= 0.f) return;
    hp -= damage;
    if (hp > 0.f) return;
    // Set before the bindings run, so one that damages this barrel again stops at the check above.
    destroyed_ = true;
    if (platform::GameObject* b = Blast.get()) {
        b->transform()->SetPosition(transform()->position());
        b->SetActive(true);
    }
    for (const auto& w : Wrecks)
        if (platform::GameObject* g = w.get()) g->SetActive(false);
    for (const auto& b : onDestroyed) platform::InvokeBinding(b, {}, "barrel \"" + gameObject()->name() + "\"");
    gameObject()->SetActive(false);
}

}  // namespace game
