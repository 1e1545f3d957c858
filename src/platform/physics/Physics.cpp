/*
 * Turns game-level queries into calls on the current scene's world and translates the answers back
 * into components. A query first brings the bodies up to date through Ready, then maps each world
 * hit's user id to a live Collider and drops hits whose id names none. Gravity and layer settings
 * go straight to the world without that sync. RegisterPhysicsTypes stands apart: it enters the
 * component classes in the type registry, each with its base.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CoreTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterMotorComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGroup.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Terrain.h"

namespace platform {

namespace {
// The world refuses non-finite lengths; "as far as it goes" is this far.
constexpr float kFarthest = 1.0e6f;

// An infinite maxDistance, the default, becomes 1,000,000, which the world then caps to its own
// kMaxRayLength of 100,000.
float Reach(float d) { return std::isfinite(d) ? d : kFarthest; }

std::shared_ptr<PhysicsScene> Ready() {
    auto s = PhysicsScene::Current();
    // Runs deferred rebuilds and pushes moved transforms first, so a ray meets objects where game
    // code has just put them.
    s->SyncTransforms();
    return s;
}

// Leaves `out` untouched on failure. The cast gives null both for a stale id and for an id that
// names something other than a collider.
bool ToRayHit(const platform::RaycastHit& h, RayHit& out) {
    auto* c = dynamic_cast<Collider*>(PhysicsScene::FromId(h.userId));
    if (!c) return false;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    out.transform = c->transform();
    out.gameObject = c->gameObject();
    return true;
}
}  // namespace

glm::vec3 Physics::gravity() { return PhysicsScene::Current()->world().Gravity(); }
void Physics::SetGravity(glm::vec3 g) { PhysicsScene::Current()->world().SetGravity(g); }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask) {
    auto s = Ready();
    // The nearest hit may belong to nothing we know (a body left over); then take the next.
    bool found = false;
    // The world's list is unsorted, so the scan keeps the smallest distance; on a tie the first
    // one reported stays. `hit` is written only when a collider is found.
    for (const auto& h : s->world().RaycastAll(origin, direction, Reach(maxDistance), layerMask)) {
        if (found && h.distance >= hit.distance) continue;
        RayHit r;
        if (ToRayHit(h, r)) {
            hit = r;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) {
    RayHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask);
}

std::vector<RayHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) {
    auto s = Ready();
    std::vector<RayHit> out;
    for (const auto& h : s->world().RaycastAll(origin, direction, Reach(maxDistance), layerMask)) {
        RayHit r;
        if (ToRayHit(h, r)) out.push_back(r);
    }
    // Hits at equal distances may come out in either order, as std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsScene::Current()->world().SetLayerCollision(a, b, !ignore);
}

// An out-of-range layer collides with nothing, so the answer for it is true.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsScene::Current()->world().LayersCollide(a, b); }

void RegisterPhysicsTypes() {
    RegisterCoreTypes();
    // Collider goes in before the classes that name it as their base.
    RegisterType<Collider, Component>("Collider");
    RegisterType<BoxCollider, Collider>("BoxCollider");
    RegisterType<SphereCollider, Collider>("SphereCollider");
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterType<MeshCollider, Collider>("MeshCollider");
    RegisterType<CapsuleSetCollider, Collider>("CapsuleSetCollider");
    RegisterType<TerrainCollider, Collider>("TerrainCollider");
    RegisterType<ColliderGroup, Behaviour>("ColliderGroup");
    RegisterType<CharacterController, Collider>("CharacterController");
    RegisterType<Rigidbody, Component>("Rigidbody");
    RegisterType<Terrain, Component>("Terrain");
    // Registered as "CharacterMotor", which is shorter than the class name.
    RegisterType<CharacterMotorComponent, Behaviour>("CharacterMotor");
}

}  // namespace platform
