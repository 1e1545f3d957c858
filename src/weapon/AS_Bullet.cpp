/*
 * Flies a bullet and finds what it strikes with ray sweeps instead of physics contacts. Awake
 * fetches a camera preset, and Launch makes a first sweep ahead, then looks further along the path
 * if nothing was struck. After that FixedUpdate sweeps the stretch just travelled on each physics
 * step. RayShoot does the work of a strike: it filters and sorts the hits, tells the preset, deals
 * damage, plays effects and asks for the bullet's removal. OnDestroy finally tells the rifle that
 * its bullet is gone.
 */
#include "weapon/AS_Bullet.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "damage/DamageManager.h"
#include "hud/EffectsManager.h"
#include "platform/ai/AnimalNoise.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/Gun.h"
#include "weapon/ShotSpawn.h"
#include "weapon/VitalZone.h"
#include "weapon/WeaponTypes.h"

namespace game {

using namespace platform;

void AS_Bullet::Reflect(TypeBuilder<AS_Bullet>& t) {
    t.field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("ParticleSticky", &AS_Bullet::ParticleSticky)
        .field("Damage", &AS_Bullet::Damage)
        .field("DamageMethodName", &AS_Bullet::DamageMethodName)
        .field("DoHitMethodName", &AS_Bullet::DoHitMethodName)
        .field("MuzzleVelocity", &AS_Bullet::MuzzleVelocity)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .field("DetectorLength", &AS_Bullet::DetectorLength)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("lineRenderer", &AS_Bullet::lineRenderer)
        .field("pointShoot", &AS_Bullet::pointShoot)
        .method("EndLife", &AS_Bullet::EndLife);
}

void AS_Bullet::Awake() {
    initialPosition = transform()->position();
    latestPosition = initialPosition;
    if (AS_ActionCamera* camera = FindObjectOfType<AS_ActionCamera>()) {
        // The result is null when the camera has no presets, and the bullet then flies without
        // reporting to anyone.
        actionPreset = camera->GetPresets();
        if (actionPreset) actionPreset->Shoot(gameObject());
    }
}

void AS_Bullet::OnEnable() {
    // Switching the object off and on again must not fire the bullet a second time.
    if (!launched_) Launch();
}

void AS_Bullet::Launch() {
    launched_ = true;
    Transform* t = transform();
    // Set before the first sweep, because RayShoot and StruckAnimal measure hits against this
    // direction for the bullet's whole life.
    initialDirection = t->forward();
    initialVelocity = initialDirection * MuzzleVelocity;
    pointShoot = latestPosition = t->position();

    Rigidbody* rb = GetComponent<Rigidbody>();
    if (rb) {
        // With no drag the real flight follows the arc that GravityPrediction works out from
        // gravity and launch speed alone.
        rb->mass = 1.f;
        rb->drag = 0.f;
        rb->angularDrag = 0.f;
    }
    hited = firsthited = destroyed = false;

    // A strike in this first sweep needs no look-ahead, so the preset hears of no sighting for
    // such a close shot.
    if (!RayShoot(true)) {
        if (rb && rb->useGravity) GravityPrediction();
        else FirstLookAhead();
    }
    // The method is called by its name, so the entry in Reflect has to match this string.
    Invoke("EndLife", static_cast<float>(LifeTime));
    if (rb) {
        rb->SetVelocity(initialVelocity);
        t->SetForward(Normalized(initialVelocity));
    }
}

void AS_Bullet::FixedUpdate() {
    Transform* t = transform();
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        Vector3 v = rb->velocity();
        // A body at rest has no direction to normalise, so the bullet keeps its last facing.
        if (glm::dot(v, v) > 0.f) t->SetForward(Normalized(v));
    }
    // The stretch since the previous step, so the sweeps join up however the frames fall.
    float moved = Distance(latestPosition, t->position());
    // Without movement the previous stretch is kept. RayShoot raises any short one to 2 anyway.
    if (moved > 0.f) runningmMagnitude = moved;
    if (!destroyed) {
        RayShoot(false);
        if (!hited) RunningLookAhead();
    }
    // Moved on only after the sweeps, as it marks where the next stretch begins.
    latestPosition = t->position();
}

void AS_Bullet::Update() {
    runningmMagnitude = Distance(latestPosition, transform()->position());
    if (runningmMagnitude <= 0.f) runningmMagnitude = 0.2f;
}

bool AS_Bullet::Ignored(const std::string& tag) const {
    // The bullet's own tag counts as ignored too, so bullets sharing a tag do not strike each
    // other.
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) != IgnoreTag.end() || tag == gameObject()->tag();
}

const GameObject* AS_Bullet::AnimalOf(const GameObject& zone) {
    // Zones belong to the same animal when they share the object holding the DamageManager;
    // without one the top of the hierarchy stands in for it.
    if (const DamageManager* health = zone.GetComponentInParent<DamageManager>()) return health->gameObject();
    return zone.transform()->root()->gameObject();
}

const GameObject* AS_Bullet::StruckAnimal(const std::vector<RayHit>& hits) const {
    const RayHit* nearest = nullptr;
    for (const RayHit& h : hits) {
        if (!h.collider || !h.gameObject || Ignored(h.gameObject->tag())) continue;
        // A dot product of 0.5 is 60 degrees, so hits further than that off the launch direction
        // are dropped. Early sweeps can start behind the launch point and would otherwise strike
        // things there.
        if (glm::dot(Normalized(h.point - initialPosition), initialDirection) <= 0.5f) continue;
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    // Only the nearest valid hit decides: a tree at 3 in front of a zone at 5 gives null, and the
    // bullet does not pass through.
    if (!nearest || !nearest->gameObject->GetComponent<AS_BulletHiter>()) return nullptr;
    return AnimalOf(*nearest->gameObject);
}

bool AS_Bullet::RayShoot(bool first) {
    Transform* self = transform();
    Vector3 d;
    float length;
    if (first) {
        d = initialDirection;
        length = FirstRaylength;
    } else {
        Rigidbody* rb = GetComponent<Rigidbody>();
        d = Normalized(rb ? rb->velocity() : self->forward());
        // A body without velocity yields a zero vector here, and the facing takes its place.
        if (glm::dot(d, d) == 0.f) d = self->forward();
        length = runningmMagnitude;
    }
    length = std::max(length, 2.f);
    // A running sweep looks back and ends at the bullet. A stretch of 5 starts 5 behind it, while
    // one of 0.4 is raised to 2 and overlaps the previous sweep; hittedList keeps the overlap from
    // striking twice.
    Vector3 origin = first ? initialPosition : self->position() - d * length;

    if (lineRenderer) {
        if (GameObject* line = SpawnFromTemplate(*lineRenderer, origin, IdentityRotation())) {
            line->SetName(fmt::format("laser {} direction ({}, {}, {})", length, d.x, d.y, d.z));
            platform::Destroy(line, 10.f);
        }
        spdlog::info("Shoot with size {}", length);
    }

    std::vector<RayHit> hits = Physics::RaycastAll(origin, d, length, kShotLayerMask);
    // A bullet that strikes an animal goes on through it: the organs behind the zone it entered
    // by are struck in the same frame, however short the frame's stretch (slow motion makes it
    // centimetres, and the bullet is gone the next frame).
    if (const GameObject* animal = StruckAnimal(hits)) {
        // Continues where the first ray ended and keeps only zones of the same animal, so nothing
        // standing behind it is struck.
        for (const RayHit& h : Physics::RaycastAll(origin + d * length, d, kPassThrough, kShotLayerMask))
            if (h.gameObject && h.gameObject->GetComponent<AS_BulletHiter>() && AnimalOf(*h.gameObject) == animal)
                hits.push_back(h);
    }
    std::vector<casthit> records;
    for (size_t i = 0; i < hits.size(); ++i) {
        // This must stay a reference into hits, because the result of VitalZone::Of is compared
        // with its address below.
        const RayHit& h = hits[i];
        if (!h.collider) continue;
        if (glm::dot(Normalized(h.point - initialPosition), initialDirection) <= 0.5f) continue;
        if (Ignored(h.gameObject->tag())) continue;
        Ref<Collider> c(h.collider);
        if (std::find(hittedList.begin(), hittedList.end(), c) != hittedList.end()) continue;
        // Remembered before the zone check, so a zone passed over now is not struck by a later
        // sweep either.
        hittedList.push_back(c);
        // An animal is struck once, in the most vital of its zones on the path; the bullet
        // passes the others on its way there.
        if (VitalZone::Rank(h.gameObject->tag()) >= 0 && h.gameObject->GetComponent<AS_BulletHiter>() &&
            VitalZone::Of(hits, *AnimalOf(*h.gameObject)) != &h)
            continue;
        // The distance is taken from the launch point, since hits from the second ray measure
        // theirs from another origin and could not be sorted together.
        records.push_back({static_cast<int>(i), Distance(initialPosition, h.point), h.gameObject->name()});
        // Removal is requested while the loop below still uses the bullet, so it relies on Destroy
        // acting only after this call. The follow camera is detached at the same time.
        RemoveSelf(0.f);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool any = false;
    for (const casthit& rec : records) {
        // The count runs over the bullet's whole life. With a maximum of 2, hits at 12, 15 and 20
        // strike only the first two.
        if (hitcount >= HitCountMax) break;
        const RayHit& h = hits[static_cast<size_t>(rec.index)];
        any = true;
        (first ? firsthited : hited) = true;
        if (h.rigidbody) h.rigidbody->AddForce(d * static_cast<float>(HitForce));

        GameObject* struck = h.gameObject;
        platform::AnimalNoise::Announce(h.point, platform::NoiseKind::Impact, initialPosition);
        GameObject* effect = nullptr;
        AS_BulletHiter* zone = struck->GetComponent<AS_BulletHiter>();
        // Without an effect of its own, the impact comes from the level's pool.
        EffectsManager* pool = EffectsManager::Instance();
        if (!zone) {
            if (ParticleHit) effect = SpawnFromTemplate(*ParticleHit, h.point, struck->transform()->rotation());
            else if (pool) pool->PlayImpact(EffectsManager::kSceneryImpact, h.point, h.normal);
        } else {
            if (zone->ParticleHit)
                effect = SpawnFromTemplate(*zone->ParticleHit, h.point, struck->transform()->rotation());
            else if (pool) pool->PlayImpact(EffectsManager::kAnimalImpact, h.point, -d);
            // Strikes of the launch sweep are not reported, as firsthited is already set by then.
            // The preset is told before the bullet is moved and before damage goes out.
            if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *zone, h.point);
            // The bullet stands at the struck point by the time OnHit receives it.
            self->SetPosition(h.point);
            zone->OnHit(h, *this);
            // Sent up from the zone, so the health script may sit on any parent of the struck
            // collider.
            struck->SendMessageUpwards(DamageMethodName, static_cast<float>(Damage));
            gameObject()->SendMessageUpwards(DoHitMethodName);
        }
        if (effect) {
            effect->transform()->SetForward(h.normal);
            if (ParticleSticky) effect->transform()->SetParent(struck->transform(), true);
            platform::Destroy(effect, 7.f);
        }
        ++hitcount;
        // Setting destroyed stops later sweeps but not this loop; remaining records are still
        // struck until HitCountMax is reached.
        const std::string& tag = struck->tag();
        if (DestroyWhenHit || hitcount >= HitCountMax ||
            std::find(DestroyerTag.begin(), DestroyerTag.end(), tag) != DestroyerTag.end())
            destroyed = true;
    }
    if (destroyed) {
        if (actionPreset) actionPreset->OnBulletDestroy();
        RemoveSelf(3.f);
    }
    return any;
}

// The look-aheads only report to a camera preset; without one they have nothing to do.
void AS_Bullet::FirstLookAhead() {
    if (!actionPreset) return;
    Transform* t = transform();
    // There is no break, so one shot may report several zones, in the order the cast returns them.
    for (const RayHit& h : Physics::RaycastAll(t->position(), t->forward(), DetectorLength, kAllLayers)) {
        if (!h.collider || Ignored(h.gameObject->tag())) continue;
        AS_BulletHiter* zone = h.gameObject->GetComponent<AS_BulletHiter>();
        if (zone && actionPreset && !firsthited) actionPreset->FirstDetected(*this, *zone, h.point);
    }
}

void AS_Bullet::RunningLookAhead() {
    if (!actionPreset || firsthited || targetdetected) return;
    Transform* t = transform();
    for (const RayHit& h : Physics::RaycastAll(t->position(), t->forward(), RunningRaylength, kAllLayers)) {
        if (!h.collider || Ignored(h.gameObject->tag())) continue;
        AS_BulletHiter* zone = h.gameObject->GetComponent<AS_BulletHiter>();
        if (!zone) continue;
        // Reported once per bullet; the flag also spares the cast on later steps.
        targetdetected = true;
        actionPreset->TargetDetected(*this, *zone, h.point);
        break;
    }
}

void AS_Bullet::GravityPrediction() {
    if (!actionPreset) return;
    Vector3 g = Physics::gravity();
    float speed = Magnitude(initialVelocity);
    if (speed <= 0.f) return;
    // One step covers about one metre, so DetectorLength is both the step count and the reach. At
    // speed 800 a step lasts 0.00125 seconds, and 500 steps cover 0.625 seconds, a drop of about
    // 1.9 under gravity of 9.81.
    float dt = 1.f / speed;
    Vector3 point = initialPosition;
    Vector3 velocity = initialVelocity;
    int steps = static_cast<int>(DetectorLength);
    for (int i = 0; i < steps; ++i) {
        // The position uses the velocity from the start of the step, so the velocity is updated
        // afterwards; with constant gravity this gives the exact arc.
        Vector3 next = point + velocity * dt + 0.5f * g * dt * dt;
        velocity += g * dt;
        RayHit h;
        Vector3 dir = Normalized(next - point);
        // The ray is as long as one step. A hit without an AS_BulletHiter does not end the walk,
        // whereas the first zone found does.
        if (Physics::Raycast(point, dir, h, 1.f, kDefaultRaycastMask) && h.gameObject) {
            if (AS_BulletHiter* zone = h.gameObject->GetComponent<AS_BulletHiter>()) {
                if (!firsthited) {
                    spdlog::info("Bullet Script First bool detected :");
                    actionPreset->FirstDetected(*this, *zone, h.point);
                }
                return;
            }
        }
        point = next;
    }
}

void AS_Bullet::ReleaseRider() {
    Gun* gun = Gun::instance.get();
    if (!gun || !gun->followCam) return;
    Transform* cam = gun->followCam->transform();
    // A camera still parented to the bullet would be destroyed along with it.
    if (cam->IsChildOf(*transform())) cam->SetParent(nullptr, true);
}

void AS_Bullet::RemoveSelf(float delay) {
    if (delay <= 0.f) ReleaseRider();
    platform::Destroy(gameObject(), delay);
}

void AS_Bullet::EndLife() { RemoveSelf(0.f); }

void AS_Bullet::OnDestroy() {
    Gun* gun = Gun::instance.get();
    // A rifle that is itself being removed, as when a scene closes, must not be called back.
    if (!gun || gun->gameObject()->isMarkedForRemoval()) return;
    // Only the rifle's own bullet (the one a follow shot rides) ends the shot; other pellets just go.
    if (gun->bullet && gun->bullet.get() != gameObject()) return;
    // Also reached when the rifle holds no bullet at all.
    gun->BulletRemoved();
}

}  // namespace game
