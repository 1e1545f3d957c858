/*
 * Probes ahead of the bullet on physics steps while follow::followChk is up. The rays shorten from
 * 2000 to 30 to 10 units, and each of the first two stages latches a flag that opens the next, so
 * a close target can pass through all of them in one step. Anything else in the way lowers
 * followChk, which stops the probing.
 */
#include "weapon/bulletRayHit.h"

#include <string>

#include "platform/core/GameObject.h"
#include "state/Keys.h"
#include "state/SavedInt.h"
#include "weapon/AS_Bullet.h"
#include "weapon/Gun.h"
#include "weapon/ProbeRay.h"
#include "weapon/ShotUi.h"
#include "weapon/VitalZone.h"
#include "weapon/follow.h"
#include "hud/brenk_GamePlay_UI_Handler.h"

namespace game {

using namespace platform;

void bulletRayHit::Awake() {
    Gun::camDetachChk = false;
    lung_s = false;
}

void bulletRayHit::FixedUpdate() {
    if (!follow::followChk) return;
    if (!firstDetecte) {
        switch (ProbeAhead(*this, 2000.f)) {
            case ProbeSeen::Target: firstDetecte = true; break;
            // Blocked this early, the shot merely stops being a follow shot; the nearer probes
            // also raise Gun::camDetachChk.
            case ProbeSeen::Other: follow::followChk = false; return;
            case ProbeSeen::Nothing: break;
        }
    }
    if (firstDetecte) {
        switch (ProbeAhead(*this, 30.f)) {
            case ProbeSeen::Target: runningDetect = true; break;
            case ProbeSeen::Other:
                Gun::camDetachChk = true;
                follow::followChk = false;
                return;
            case ProbeSeen::Nothing: break;
        }
    }
    if (runningDetect) HittingDetect();
}

void bulletRayHit::HittingDetect() {
    // Rating comes before the probe, so a shot is still rated on the step that finds the way
    // blocked.
    RateShot();
    switch (ProbeAhead(*this, 10.f)) {
        case ProbeSeen::Target: ProbeSlowMotion(0.015f, 400.f); break;
        case ProbeSeen::Other:
            Gun::camDetachChk = true;
            follow::followChk = false;
            break;
        case ProbeSeen::Nothing: break;
    }
}

namespace {
struct Rating {
    const char* tag;
    const char* text;
    const char* score;
    int coins;
};
constexpr Rating kRatings[] = {{"Head", "HEAD SHOT", "$100", 100},
                               {"Brain", "BRAIN SHOT", "$200", 200},
                               {"Heart", "HEART SHOT", "$150", 150},
                               {"Lungs", "LUNGS SHOT", "$150", 150},
                               {"Body", "BODY SHOT", "$50", 50}};
}  // namespace

void bulletRayHit::RateShot() {
    Transform* t = transform();
    // The one-unit ray waits until something is right in front; the long ray then collects the
    // zones behind it.
    if (Bullet_hitted || !Physics::Raycast(t->position(), t->forward(), 1.f)) return;
    auto all = Physics::RaycastAll(t->position(), t->forward(), 2000.f);
    // The zone the bullet is about to strike pays: the most vital of that animal on its path.
    const RayHit* zone = VitalZone::Struck(all);
    if (!zone || !zone->gameObject) return;
    for (const Rating& r : kRatings) {
        if (zone->gameObject->tag() != r.tag) continue;
        AddSavedInt(PrefKeys::Coins, r.coins);
        if (brenk_GamePlay_UI_Handler* hud = brenk_GamePlay_UI_Handler::instance.get()) {
            hud->ShowRating(r.text, r.score);
        }
        // Set only after a tag matched, so an unrated hit is tried again next step while a rated
        // one cannot pay twice.
        Bullet_hitted = true;
        // The organ flags name the same zone the rating paid for.
        const std::string& name = zone->gameObject->name();
        if (name == "LungAnim") lung_s = true;
        else if (name == "Heart") Heart_s = true;
        else if (name == "Brain Prefeb") brain_s = true;
        return;
    }
}

}  // namespace game
