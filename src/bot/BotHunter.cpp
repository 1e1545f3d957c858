#include "bot/BotHunter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bot/BotHands.h"
#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/ExplosiveBarrel.h"
#include "level/ObjectiveHandler.h"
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
#include "platform/physics/Rigidbody.h"
#include "state/Levels.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/VitalZone.h"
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

// Every vital zone kills with one shot, the body needs three, and each shot sends the herd
// running: the lungs, a broad box in the middle of the body, are the mark; a bullet that misses
// them still strikes the body around them. The heart is small and low, the head swings as it grazes.
int ZoneRank(GameObject& zone) {
    for (auto [tag, rank] : {std::pair{"Lungs", 0}, {"Heart", 1}, {"Head", 2}, {"Brain", 3}, {"Body", 4}})
        if (zone.CompareTag(tag)) return rank;
    return -1;
}

// Half the zone's narrowest width: how far from its centre a bullet still meets it.
float ZoneRadius(GameObject& zone) {
    const Vector3 scale = zone.transform()->lossyScale();
    if (auto* s = zone.GetComponent<platform::SphereCollider>()) return s->radius * scale.x;
    if (auto* b = zone.GetComponent<platform::BoxCollider>()) {
        const Vector3 size = b->size * scale;
        return 0.5f * std::min({size.x, size.y, size.z});
    }
    return 0.1f;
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

std::string BotHunter::OrganAsked(int level) {
    switch (game::Levels::MissionObjectNumber(level)) {
        case 12: return "Lungs";
        case 13: return "Brain";
        case 14: return "Heart";
        default: return {};
    }
}

void BotHunter::Reset(std::string organ) {
    organ_ = std::move(organ);
    phase_ = Phase::Seek;
    stats_ = {};
    target_ = nullptr;
    tracked_ = nullptr;
    zone_ = nullptr;
    motions_.clear();
    misses_.clear();
    ignoredUntil_.clear();
    laidFrames_ = 0;
    firedFrames_ = 0;
    nextReport_ = 0;
}

bool BotHunter::FindSight(Vector3 eye, Sight& out) const {
    struct Zone {
        int rank;
        float distance;
        GameObject* zone;
        GameObject* animal;
    };
    std::vector<Zone> zones;
    for (GameObject* animal : LiveAnimals()) {
        if (Ignored(animal)) continue;
        const bool threat = Charging(animal, eye);
        for (auto* z : animal->GetComponentsInChildren<game::AS_BulletHiter>()) {
            GameObject* go = z->gameObject();
            // A level that asks for one organ is won by that organ alone.
            int rank = organ_.empty() ? ZoneRank(*go) : (go->CompareTag(organ_) ? 0 : -1);
            if (threat && organ_.empty() && rank >= 0) rank = go->CompareTag("Head") ? 0 : 1;
            const float d = platform::Distance(eye, ZoneCentre(*go));
            // An organ level is won by the last shot's organ: closer in, where the follow shot sees it.
            if (rank >= 0 && d <= (organ_.empty() ? kShotRange : kOrganRange)) zones.push_back({rank, d, go, animal});
        }
    }
    // The nearest animal first, and its best zone in sight.
    std::sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) {
        const float da = std::round(a.distance / 5.f), db = std::round(b.distance / 5.f);
        return da != db ? da < db : a.rank < b.rank;
    });
    // Standing animals before running ones, and the one already in the crosshair first.
    std::stable_partition(zones.begin(), zones.end(), [&](const Zone& z) { return z.animal == tracked_.get(); });
    std::stable_partition(zones.begin(), zones.end(),
                          [&](const Zone& z) { return platform::Magnitude(Velocity(z.animal)) < kCalmSpeed; });
    // An animal coming for the player before all of them, running or not.
    std::stable_partition(zones.begin(), zones.end(), [&](const Zone& z) { return Charging(z.animal, eye); });
    for (const Zone& z : zones) {
        const float zoneRadius = ZoneRadius(*z.zone);
        const bool sphere = z.zone->GetComponent<platform::SphereCollider>() != nullptr;
        // A level that asks for one organ needs a line on which that organ is what the bullet
        // strikes (the heart lies inside the lungs): its box is tried off the centre too.
        const bool strict = !organ_.empty();
        const float r = sphere ? 0.6f * zoneRadius : strict ? 0.5f * zoneRadius : 0.f;
        // The body is a broad box: a fifth of a metre from its centre still strikes it.
        const float mark = z.zone->CompareTag("Body") ? 0.4f : sphere ? std::max(r, 0.1f) : zoneRadius;
        const Vector3 c = ZoneCentre(*z.zone);
        for (Vector3 offset : {Vector3(0), platform::Vec::up * r, platform::Vec::up * (0.5f * r), platform::Vec::right * r,
                               platform::Vec::left * r}) {
            platform::RayHit hit;
            if (strict) {
                const platform::Vector3 dir = platform::Normalized(c + offset - eye);
                const auto path = platform::Physics::RaycastAll(eye, dir, 2000.f, game::kShotLayerMask);
                const platform::RayHit* struck = game::VitalZone::Struck(path);
                if (!struck || struck->gameObject != z.zone) continue;
                out = {z.animal, c + offset, z.distance, z.zone->tag(), mark, z.zone};
                return true;
            }
            // An organ lies inside the body or the head: the bullet passes the animal's outer
            // zone on its way in, so that zone in front of it still shows the organ.
            if (platform::Physics::Raycast(eye, platform::Normalized(c + offset - eye), hit, 2000.f, game::kShotLayerMask) &&
                (hit.gameObject == z.zone ||
                 (hit.gameObject && hit.gameObject->GetComponent<game::AS_BulletHiter>() &&
                  hit.gameObject->transform()->IsChildOf(*z.animal->transform())))) {
                out = {z.animal, c + offset, z.distance, z.zone->tag(), mark, z.zone};
                return true;
            }
        }
    }
    return false;
}

bool BotHunter::Ignored(GameObject* animal) const {
    auto it = ignoredUntil_.find(animal->handleIndex());
    return it != ignoredUntil_.end() && platform::Time::time < it->second;
}

GameObject* BotHunter::NearestAnimal(Vector3 from) const {
    GameObject* best = nullptr;
    float bestD = 0.f;
    for (GameObject* a : LiveAnimals()) {
        if (Ignored(a)) continue;
        const float d = platform::Distance(from, a->transform()->position());
        if (!best || d < bestD) best = a, bestD = d;
    }
    return best;
}

float BotHunter::Track(game::FPSController& view, Vector3 point, BotHands& hands) {
    namespace Mathf = platform::Mathf;
    platform::Transform* eye = view.FPSCamera->transform();
    const Vector3 want = platform::Normalized(point - eye->position());
    const Vector3 have = eye->forward();
    const float yaw = std::remainder(Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z)), 360.f);
    const float pitch = Mathf::Rad2Deg * (std::asin(std::clamp(want.y, -1.f, 1.f)) - std::asin(std::clamp(have.y, -1.f, 1.f)));
    // The view eases toward what the mouse asks and the motion lands a frame late: a small share
    // of the error each frame closes it without overshooting.
    // A moving point also carries its own turn rate, fed forward so the view keeps pace.
    const platform::Vector2 wantAngles{Mathf::Rad2Deg * std::atan2(want.x, want.z),
                                       Mathf::Rad2Deg * std::asin(std::clamp(want.y, -1.f, 1.f))};
    platform::Vector2 rate{0.f};
    if (platform::Time::frameCount == lastAimFrame_ + 1)
        rate = {std::remainder(wantAngles.x - lastWant_.x, 360.f), wantAngles.y - lastWant_.y};
    lastWant_ = wantAngles;
    lastAimFrame_ = platform::Time::frameCount;
    const float scale = MouseScale();
    const float perX = scale * view.sensitivityX * view.sensitivityXMult;
    const float perY = scale * view.sensitivityY * view.sensitivityYMult;
    if (perX != 0.f && perY != 0.f)
        hands.LookNow({(kAimGain * yaw + rate.x) / perX, (kAimGain * pitch + rate.y) / perY});
    return std::sqrt(yaw * yaw + pitch * pitch);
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

void BotHunter::Track() {
    const double now = platform::Time::time;
    if (GameObject* z = zone_.get(); z && z->activeInHierarchy()) {
        const Vector3 at = ZoneCentre(*z);
        const double dt = now - zoneTime_;
        if (dt > 1e-4) {
            zoneVelocity_ = dt < 0.5 ? zoneVelocity_ * 0.6f + (at - zoneAt_) / static_cast<float>(dt) * 0.4f : Vector3(0.f);
            zoneAt_ = at;
            zoneTime_ = now;
        }
    }
    std::vector<Motion> next;
    for (GameObject* a : LiveAnimals()) {
        const Vector3 at = a->transform()->position();
        auto old = std::find_if(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.animal.get() == a; });
        Motion m{a, at, Vector3(0.f), now};
        if (old != motions_.end()) {
            const double dt = now - old->time;
            if (dt <= 1e-4) {
                m = *old;
            } else if (dt < 0.5) {
                m.velocity = old->velocity * 0.7f + (at - old->at) / static_cast<float>(dt) * 0.3f;
            }
        }
        next.push_back(m);
    }
    motions_ = std::move(next);
}

// An animal running at the hunter, as he sees it come: left alone it ends the run, and one head
// shot stops it where a wounded body only makes it come on.
bool BotHunter::Charging(GameObject* animal, Vector3 eye) const {
    const Vector3 toEye = eye - animal->transform()->position();
    const float d = platform::Magnitude(toEye);
    return d > 0.f && d < kChargeRange && glm::dot(Velocity(animal), toEye / d) > kChargeSpeed;
}

platform::Vector3 BotHunter::Velocity(GameObject* animal) const {
    for (const Motion& m : motions_)
        if (m.animal.get() == animal) return m.velocity;
    return Vector3(0.f);
}

platform::Vector3 BotHunter::Lead(game::Gun& gun, Vector3 eye, const Sight& sight) {
    if (tracked_.get() != sight.animal) aimingSince_ = platform::Time::time;
    if (zone_.get() != sight.zone) {
        zone_ = sight.zone;
        zoneAt_ = ZoneCentre(*sight.zone);
        zoneTime_ = platform::Time::time;
        zoneVelocity_ = Velocity(sight.animal);
    }
    tracked_ = sight.animal;
    float speed = 790.f;
    bool gravity = false;
    if (GameObject* b = gun.Bullets.get()) {
        if (auto* bullet = b->GetComponent<game::AS_Bullet>(); bullet && bullet->MuzzleVelocity > 0.f)
            speed = bullet->MuzzleVelocity;
        if (auto* rb = b->GetComponent<platform::Rigidbody>()) gravity = rb->useGravity;
    }
    const float flight = platform::Distance(eye, sight.aim) / speed;
    Vector3 point = sight.aim + zoneVelocity_ * flight;
    if (gravity) point -= platform::Physics::gravity() * (0.5f * flight * flight);
    return point;
}

bool BotHunter::Landed() const {
    auto* h = target_ ? target_->GetComponent<game::DamageManager>() : nullptr;
    return game::DamageManager::KilledAnimal > killsBefore_ || !target_ || !h || h->isDead || h->hp < hpBefore_;
}

BotHunter::Stats BotHunter::stats() const {
    // The winning shot's level ends before its follow shot does: a shot that has landed counts.
    Stats s = stats_;
    if (phase_ == Phase::Fired && !hit_ && Landed()) ++s.hits;
    return s;
}

void BotHunter::TraceState(Vector3 eye, const char* doing) {
    nextReport_ = platform::Time::time + 2.0;
    int near = 0, calm = 0, live = 0;
    float nearest = 0.f;
    for (GameObject* a : LiveAnimals()) {
        const float d = platform::Distance(eye, a->transform()->position());
        nearest = live++ ? std::min(nearest, d) : d;
        near += d <= kShotRange;
        calm += d <= kShotRange && platform::Magnitude(Velocity(a)) < kCalmSpeed;
    }
    std::fprintf(stderr, "bot: t=%.1f %s, %d live, %d within range (%d calm), nearest %.0f m\n", platform::Time::time, doing,
                 live, near, calm, nearest);
}

void BotHunter::TraceAimRay(game::FPSController& view, float error, float tolerance) {
    std::string along;
    const platform::Transform* e = view.FPSCamera->transform();
    for (const platform::RayHit& hit : platform::Physics::RaycastAll(e->position(), e->forward(), 2000.f, game::kShotLayerMask))
        if (hit.gameObject) along += " " + hit.gameObject->tag() + "@" + std::to_string(static_cast<int>(hit.distance));
    std::fprintf(stderr, "bot: fires, the aim ray meets%s; off by %.3f deg of %.3f\n", along.c_str(), error, tolerance);
}

void BotHunter::Tick(BotHands& hands) {
    game::FPSController* view = game::FPSController::instance.get();
    game::Gun* gun = CurrentGun();
    if (!view || !gun || !view->FPSCamera) return;
    Track();

    if (phase_ == Phase::Fired) {
        ++firedFrames_;
        if (!hit_ && Landed()) {
            hit_ = true;
            ++stats_.hits;
        }
        // The follow shot ends when the bullet has gone and the scope is back.
        const bool back = !gun->bullet && view->FPSCamera->enabled() && platform::Time::timeScale > 0.5f;
        if (hands.busy() || firedFrames_ < 30 || (!back && firedFrames_ < 60 * 60)) return;
        // An animal missed again and again (behind a fence, a rock the ray slips past) is let be a while.
        if (GameObject* t = target_.get()) {
            int& misses = misses_[t->handleIndex()];
            misses = hit_ ? 0 : misses + 1;
            if (misses >= kMissesBeforeGivingUp) {
                ignoredUntil_[t->handleIndex()] = platform::Time::time + kIgnoreSeconds;
                misses = 0;
            }
        }
        if (trace)
            std::fprintf(stderr, "bot: shot %d at %.0f m (%s of %s, hp %d, %.1f m/s, r %.2f): %s, %d killed, t=%.1f\n",
                         stats_.shots, shotDistance_, shotZone_.c_str(), target_ ? target_->name().c_str() : "?",
                         hpBefore_, platform::Magnitude(zoneVelocity_), shotRadius_, hit_ ? "hit" : "miss",
                         game::DamageManager::KilledAnimal, platform::Time::time);
        phase_ = Phase::Seek;
        laidFrames_ = 0;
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
    if (FollowObjective(view, gun, hands)) return;
    const Vector3 eye = view.FPSCamera->transform()->position();
    Sight sight;
    const bool inSight = FindSight(eye, sight);
    if (trace && platform::Time::time >= nextReport_) TraceState(eye, inSight ? (gun.Zooming ? "aiming" : "raising") : "seeking");
    if (!inSight) {
        // Nothing in sight: scope down, turn toward the nearest animal and run (the breath key
        // is also the sprint key).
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
        hands.Hold(KeyCode::LeftShift, true);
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
    // A spent breath is let go for a frame and drawn again, as a player's would be.
    hands.Hold(KeyCode::LeftShift, !view.breathSpent());
    // Every frame the crosshair follows the point where the bullet will meet the zone; the shot
    // goes once it has rested there a few frames and the bolt is home.
    const Vector3 aim = Lead(gun, eye, sight);
    const float error = Track(view, aim, hands);
    const float tolerance = std::max(0.01f, platform::Mathf::Rad2Deg * std::atan(0.5f * sight.radius / sight.distance));
    laidFrames_ = error < tolerance ? laidFrames_ + 1 : 0;
    const bool ready = gun.gunState == game::Gun::Ready && platform::Time::time > gun.timefire + gun.FireRate;
    if (laidFrames_ < 3 || !ready) return;
    // A walking animal is hard to meet: wait a while for it to stand, then take the shot anyway.
    // (The body and the organs in it go with the animal and are led well; a head swings as it grazes.)
    if ((sight.zoneTag == "Head" || sight.zoneTag == "Brain") && platform::Magnitude(zoneVelocity_) > kStillSpeed &&
        platform::Time::time - aimingSince_ < kPatience)
        return;
    // An organ level is won by the last shot's organ, and only a follow shot is rated: the shot
    // waits for the indicator to show a zone under the crosshair, a while for most kills; the one
    // that wins waits as long as it takes, for a standing animal too (a led shot shows no zone).
    if (!organ_.empty() && gun.simpleAim) {
        const auto* hud = game::brenk_GamePlay_UI_Handler::instance.get();
        const bool winning = hud && game::DamageManager::KilledAnimal + 1 >= hud->KillTarget();
        const bool green = gun.simpleAim->color == platform::Color::green();
        if (winning && (!green || platform::Magnitude(zoneVelocity_) > kStillSpeed)) return;
        if (!green && platform::Time::time - aimingSince_ < kPatience) return;
    }
    target_ = sight.animal;
    auto* h = sight.animal->GetComponent<game::DamageManager>();
    hpBefore_ = h ? h->hp : 0;
    killsBefore_ = game::DamageManager::KilledAnimal;
    if (trace) TraceAimRay(view, error, tolerance);
    // Pressed at once: a frame's delay is a head's width on a walking animal.
    hands.PressNow("Fire1");
    ++stats_.shots;
    phase_ = Phase::Fired;
    aimingSince_ = platform::Time::time;
    firedFrames_ = 0;
    hit_ = false;
    shotDistance_ = sight.distance;
    shotZone_ = sight.zoneTag;
    shotRadius_ = sight.radius;
}

bool BotHunter::FollowObjective(game::FPSController& view, game::Gun& gun, BotHands& hands) {
    const game::ObjectiveHandler* handler = game::ObjectiveHandler::instance.get();
    const game::Objective* o = handler ? handler->current() : nullptr;
    if (!o || o->type == game::ObjectiveTypes::Kill) return false;
    const Vector3 eye = view.FPSCamera->transform()->position();
    for (GameObject* a : LiveAnimals())
        if (Charging(a, eye)) return false;
    // The objective's goal: the first of its objects that is a barrel to shoot or a trigger to enter.
    GameObject* goal = nullptr;
    game::ExplosiveBarrel* barrel = nullptr;
    for (const auto& a : o->AsociatedObjects) {
        GameObject* g = a.Instanced ? a.Instanced.get() : a.AObject.get();
        if (!g || !g->activeInHierarchy()) continue;
        barrel = g->GetComponentInChildren<game::ExplosiveBarrel>();
        auto* c = g->GetComponent<platform::Collider>();
        if (barrel || (c && c->isTrigger)) {
            goal = g;
            break;
        }
    }
    if (!goal) return false;
    const Vector3 at = goal->transform()->position();
    const float d = platform::Distance(eye, at);
    if (trace && platform::Time::time >= nextReport_) {
        nextReport_ = platform::Time::time + 2.0;
        std::fprintf(stderr, "bot: t=%.1f objective %d: %s %s, %.0f m\n", platform::Time::time, handler->Progress,
                     barrel ? "shooting" : "walking to", goal->name().c_str(), d);
    }
    if (gun.Zooming) {
        hands.Hold(KeyCode::W, false);
        hands.Press("Fire2");
        hands.Wait(20);
        return true;
    }
    if (barrel && d < kBarrelRange) {
        // Close enough: lay the crosshair on the barrel's middle and fire from the hip, first
        // stepping back from one walked up against.
        hands.Hold(KeyCode::W, false);
        hands.Hold(KeyCode::LeftShift, false);
        const bool tooClose = d < kBarrelNear;
        hands.Hold(KeyCode::S, tooClose);
        const Vector3 aim = at + platform::Vec::up * 0.45f;
        const float error = Track(view, aim, hands);
        laidFrames_ = error < 1.f && !tooClose ? laidFrames_ + 1 : 0;
        const bool ready = gun.gunState == game::Gun::Ready && platform::Time::time > gun.timefire + gun.FireRate;
        if (laidFrames_ < 3 || !ready) return true;
        hands.Hold(KeyCode::S, false);
        hands.PressNow("Fire1");
        ++stats_.shots;
        target_ = nullptr;
        phase_ = Phase::Fired;
        firedFrames_ = 0;
        hit_ = true;
        laidFrames_ = 0;
        return true;
    }
    if (TurnToward(view, at, 8.f, true, hands)) {
        hands.Wait(6);
        return true;
    }
    hands.Hold(KeyCode::W, true);
    hands.Hold(KeyCode::LeftShift, d > 6.f);
    hands.Wait(4);
    return true;
}

}  // namespace bot
