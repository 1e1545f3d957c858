#include "bot/BotHunter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bot/BotHands.h"
#include "damage/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/WeaponTypes.h"

namespace bot {

using platform::GameObject;
using platform::KeyCode;
using platform::Vector3;

namespace {

game::DamageManager* LiveHealth(GameObject* animal) {
    if (!animal || !animal->activeInHierarchy()) return nullptr;
    auto* h = animal->GetComponent<game::DamageManager>();
    return h && !h->isDead && h->hp > 0 ? h : nullptr;
}

std::vector<GameObject*> LiveAnimals() {
    std::vector<GameObject*> out;
    for (GameObject* a : GameObject::FindGameObjectsWithTag("Enemy"))
        if (LiveHealth(a)) out.push_back(a);
    return out;
}

Vector3 ZoneCentre(GameObject& zone) {
    if (auto* c = zone.GetComponent<platform::Collider>()) return zone.transform()->TransformPoint(c->LocalCenter());
    return zone.transform()->position();
}

// Vital zones first; the body only when nothing vital shows.
int ZoneRank(GameObject& zone) {
    for (auto [tag, rank] : {std::pair{"Head", 0}, {"Heart", 1}, {"Brain", 1}, {"Lungs", 2}, {"Body", 3}})
        if (zone.CompareTag(tag)) return rank;
    return -1;
}

float MouseScale() {
    for (const auto& b : platform::InputSystem::bindings())
        if (b.name == "Mouse X" && b.type == platform::AxisType::MouseMovement) return b.sensitivity;
    return 0.1f;
}

game::Gun* CurrentGun() {
    auto* holder = platform::FindObjectOfType<game::GunHanddle>();
    return holder ? holder->CurrentGun.get() : nullptr;
}

}  // namespace

void BotHunter::Reset() {
    phase_ = Phase::Seek;
    stats_ = {};
    target_ = nullptr;
    aimPasses_ = 0;
    firedFrames_ = 0;
}

bool BotHunter::FindSight(Vector3 eye, Sight& out) const {
    struct Zone {
        int rank;
        float distance;
        GameObject* zone;
        GameObject* animal;
    };
    std::vector<Zone> zones;
    for (GameObject* animal : LiveAnimals())
        for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>()) {
            GameObject* go = z->gameObject();
            const int rank = ZoneRank(*go);
            const float d = platform::Distance(eye, ZoneCentre(*go));
            if (rank >= 0 && d <= kShotRange) zones.push_back({rank, d, go, animal});
        }
    // The nearest animal first, and its best zone in sight.
    std::sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) {
        const float da = std::round(a.distance / 5.f), db = std::round(b.distance / 5.f);
        return da != db ? da < db : a.rank < b.rank;
    });
    for (const Zone& z : zones) {
        float r = 0.f;
        if (auto* s = z.zone->GetComponent<platform::SphereCollider>()) r = 0.6f * s->radius * z.zone->transform()->lossyScale().x;
        const Vector3 c = ZoneCentre(*z.zone);
        for (Vector3 offset : {Vector3(0), platform::Vec::up * r, platform::Vec::up * (0.5f * r), platform::Vec::right * r,
                               platform::Vec::left * r}) {
            platform::RayHit hit;
            if (platform::Physics::Raycast(eye, platform::Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) &&
                hit.gameObject == z.zone) {
                out = {z.animal, c + offset, z.distance, z.zone->tag()};
                return true;
            }
        }
    }
    return false;
}

GameObject* BotHunter::NearestAnimal(Vector3 from) const {
    GameObject* best = nullptr;
    float bestD = 0.f;
    for (GameObject* a : LiveAnimals()) {
        const float d = platform::Distance(from, a->transform()->position());
        if (!best || d < bestD) best = a, bestD = d;
    }
    return best;
}

bool BotHunter::TurnToward(game::FPSController& view, Vector3 point, float tolerance, bool level,
                           BotHands& hands) const {
    namespace Mathf = platform::Mathf;
    platform::Transform* eye = view.FPSCamera->transform();
    const Vector3 want = platform::Normalized(point - eye->position());
    const Vector3 have = eye->forward();
    const float yaw = std::remainder(Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z)), 360.f);
    // Walking, the view looks a little down at the ground ahead rather than at the animal.
    const float wantPitch = level ? -5.f : Mathf::Rad2Deg * std::asin(std::clamp(want.y, -1.f, 1.f));
    const float pitch = wantPitch - Mathf::Rad2Deg * std::asin(std::clamp(have.y, -1.f, 1.f));
    if (std::abs(yaw) < tolerance && std::abs(pitch) < tolerance) return false;
    const float scale = MouseScale();
    const float perX = scale * view.sensitivityX * view.sensitivityXMult;
    const float perY = scale * view.sensitivityY * view.sensitivityYMult;
    if (perX == 0.f || perY == 0.f) return false;
    hands.Look({yaw / perX, pitch / perY});
    return true;
}

void BotHunter::Tick(BotHands& hands) {
    game::FPSController* view = game::FPSController::instance.get();
    game::Gun* gun = CurrentGun();
    if (!view || !gun || !view->FPSCamera) return;

    if (phase_ == Phase::Fired) {
        ++firedFrames_;
        auto* h = target_ ? target_->GetComponent<game::DamageManager>() : nullptr;
        if (game::DamageManager::KilledAnimal > killsBefore_ || !target_ || !h || h->isDead || h->hp < hpBefore_) hit_ = true;
        // The follow shot ends when the bullet has gone and the scope is back.
        const bool back = !gun->bullet && view->FPSCamera->enabled() && platform::Time::timeScale > 0.5f;
        if (hands.busy() || firedFrames_ < 30 || (!back && firedFrames_ < 60 * 60)) return;
        if (hit_) ++stats_.hits;
        if (trace)
            std::fprintf(stderr, "bot: shot %d at %.0f m (%s): %s, %d killed, t=%.1f\n", stats_.shots, shotDistance_,
                         shotZone_.c_str(), hit_ ? "hit" : "miss", game::DamageManager::KilledAnimal, platform::Time::time);
        phase_ = Phase::Seek;
        aimPasses_ = 0;
        return;
    }
    if (hands.busy()) return;
    Seek(*view, *gun, hands);
}

void BotHunter::Seek(game::FPSController& view, game::Gun& gun, BotHands& hands) {
    if (!gun.InfinityAmmo && gun.AmmoIn <= 0 && gun.gunState == game::Gun::Ready) {
        hands.Press("Reload");
        hands.Wait(10);
        return;
    }
    const Vector3 eye = view.FPSCamera->transform()->position();
    Sight sight;
    if (!FindSight(eye, sight)) {
        // Nothing in sight: scope down, breathe, turn toward the nearest animal and walk.
        hands.Hold(KeyCode::LeftShift, false);
        if (gun.Zooming) {
            hands.Hold(KeyCode::W, false);
            hands.Press("Fire2");
            hands.Wait(20);
            return;
        }
        GameObject* animal = NearestAnimal(eye);
        if (!animal) {
            hands.Hold(KeyCode::W, false);
            return;
        }
        if (TurnToward(view, animal->transform()->position(), 8.f, true, hands)) {
            hands.Wait(12);
            return;
        }
        hands.Hold(KeyCode::W, true);
        hands.Wait(6);
        return;
    }
    hands.Hold(KeyCode::W, false);
    if (!gun.Zooming) {
        hands.Press("Fire2");
        for (size_t i = 0; i + 1 < gun.ZoomFOVLists.size(); ++i) hands.Scroll(1);
        hands.Wait(40);
        return;
    }
    hands.Hold(KeyCode::LeftShift, true);
    if (aimPasses_ < 16 && TurnToward(view, sight.aim, 0.01f, false, hands)) {
        ++aimPasses_;
        hands.Wait(aimPasses_ < 3 ? 30 : 12);
        return;
    }
    // A bolt-action rifle fires once the bolt is home again.
    if (gun.gunState != game::Gun::Ready || platform::Time::time <= gun.timefire + gun.FireRate) return;
    if (!gun.simpleAim || gun.simpleAim->color != platform::Color::green()) {
        // The crosshair is on something else (a branch, the body's edge): lay it again.
        aimPasses_ = 0;
        hands.Wait(6);
        return;
    }
    target_ = sight.animal;
    auto* h = sight.animal->GetComponent<game::DamageManager>();
    hpBefore_ = h ? h->hp : 0;
    killsBefore_ = game::DamageManager::KilledAnimal;
    hands.Press("Fire1");
    ++stats_.shots;
    phase_ = Phase::Fired;
    firedFrames_ = 0;
    hit_ = false;
    shotDistance_ = sight.distance;
    shotZone_ = sight.zone;
}

}  // namespace bot
