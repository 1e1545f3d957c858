#include "weapon/bulletRayHit.h"

#include <string>

#include "platform/core/GameObject.h"
#include "state/Keys.h"
#include "state/SavedInt.h"
#include "weapon/AS_Bullet.h"
#include "weapon/Gun.h"
#include "weapon/ProbeRay.h"
#include "weapon/ShotUi.h"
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
    RateShot();
    RayHit hit;
    switch (ProbeAhead(*this, 10.f, &hit)) {
        case ProbeSeen::Target: {
            // The organs lie inside the body and the head: the zone met first is an outer one,
            // and the organ the bullet goes on into is further along the same ray.
            const GameObject* animal = AS_Bullet::AnimalOf(*hit.gameObject);
            for (const RayHit& h : Physics::RaycastAll(transform()->position(), transform()->forward(), 10.f)) {
                if (!h.gameObject || AS_Bullet::AnimalOf(*h.gameObject) != animal) continue;
                const std::string& name = h.gameObject->name();
                if (name == "LungAnim") lung_s = true;
                else if (name == "Heart") Heart_s = true;
                else if (name == "Brain Prefeb") brain_s = true;
            }
            ProbeSlowMotion(0.015f, 400.f);
            break;
        }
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
    if (!Physics::Raycast(t->position(), t->forward(), 1.f)) return;
    auto all = Physics::RaycastAll(t->position(), t->forward(), 2000.f);
    if (all.empty()) return;
    // The list comes nearest first; the zone about to be struck is the one rated.
    const RayHit& zone = all.front();
    if (!zone.gameObject || Bullet_hitted) return;
    for (const Rating& r : kRatings) {
        if (zone.gameObject->tag() != r.tag) continue;
        AddSavedInt(PrefKeys::Coins, r.coins);
        if (brenk_GamePlay_UI_Handler* hud = brenk_GamePlay_UI_Handler::instance.get()) {
            hud->ShowRating(r.text, r.score);
        }
        Bullet_hitted = true;
        return;
    }
}

}  // namespace game
