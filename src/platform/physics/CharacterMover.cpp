#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/physics/BulletWorld.h"

namespace platform {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kEpsilon = 1.0e-5f;

// Closest sweep hit against solid, colliding bodies; ignores the mover itself, triggers,
// layers the matrix keeps apart and surfaces the capsule is already leaving.
struct MoverSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    MoverSweepCallback(const btCollisionObject* self, const LayerMatrix& matrix, int layer, btVector3 from, btVector3 to)
        : ClosestConvexResultCallback(from, to), self(self), row(matrix.Row(layer)), dir((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & row) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -1.0e-3f) return btScalar(1);  // parallel or moving away
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const btCollisionObject* self;
    uint32_t row;
    btVector3 dir;
};

struct MoverRayCallback : btCollisionWorld::ClosestRayResultCallback {
    MoverRayCallback(const btCollisionObject* self, const LayerMatrix& matrix, int layer, btVector3 from, btVector3 to)
        : ClosestRayResultCallback(from, to), self(self), row(matrix.Row(layer)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & row) != 0;
    }

    const btCollisionObject* self;
    uint32_t row;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, const LayerMatrix& matrix, int layer)
        : self(self), row(matrix.Row(layer)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & row) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal on B points toward A; push the mover out along it.
            push = (w0->getCollisionObject() == self) ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    const btCollisionObject* self;
    uint32_t row;
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};
};

glm::vec3 Horizontal(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

struct CharacterMover::Sweep {
    float distance = 0.0f;  // along the sweep to the touching position
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterMoverDesc& desc) : world_(world), desc_(desc) {
    desc_.radius = std::max(desc_.radius, 0.01f);
    desc_.height = std::max(desc_.height, 2.0f * desc_.radius);
    desc_.stepOffset = std::max(desc_.stepOffset, 0.0f);
    desc_.skinWidth = std::max(desc_.skinWidth, 0.0f);
    position_ = desc.position;
    SetSlopeLimit(desc_.slopeLimit);
    CreateBody();
}

CharacterMover::~CharacterMover() { world_.DestroyBody(body_); }

void CharacterMover::CreateBody() {
    BodyDesc d;
    d.shape = CollisionShape::Capsule(desc_.radius, desc_.height, 1);
    d.type = BodyType::Kinematic;
    d.position = CapsuleCenter();
    d.userId = desc_.userId;
    d.layer = desc_.layer;
    d.useGravity = false;
    body_ = world_.impl().Create(d, true);
    if (BulletBody* b = world_.impl().Get(body_)) {
        b->shapeOffset = desc_.center;  // the body's pose reads as the owner's position
        b->mass = 0.0f;
    }
}

void CharacterMover::SyncBody(bool teleport) {
    auto& impl = world_.impl();
    if (BulletBody* b = impl.Get(body_)) impl.SetBulletPose(*b, position_, glm::quat(1, 0, 0, 0), teleport);
}

void CharacterMover::SetPosition(glm::vec3 position) {
    position_ = position;
    velocity_ = glm::vec3(0.0f);
    SyncBody(true);
}

void CharacterMover::SetSlopeLimit(float degrees) {
    desc_.slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
    cosSlope_ = std::cos(glm::radians(desc_.slopeLimit)) - 1.0e-4f;
}

void CharacterMover::SetCapsule(glm::vec3 center, float radius, float height) {
    const bool enabled = world_.IsEnabled(body_);
    world_.DestroyBody(body_);
    desc_.center = center;
    desc_.radius = std::max(radius, 0.01f);
    desc_.height = std::max(height, 2.0f * desc_.radius);
    CreateBody();
    world_.SetEnabled(body_, enabled);
}

void CharacterMover::SetEnabled(bool enabled) { world_.SetEnabled(body_, enabled); }

void CharacterMover::SetLayer(int layer) {
    if (!LayerMatrix::InRange(layer)) return;
    desc_.layer = layer;
    world_.SetLayer(body_, layer);
}

bool CharacterMover::Cast(glm::vec3 from, glm::vec3 to, Sweep& hit) const {
    const BulletBody* b = world_.impl().Get(body_);
    if (!b) return false;
    const btVector3 f = ToBt(from), t = ToBt(to);
    const float len = (t - f).length();
    if (len < kEpsilon) return false;
    MoverSweepCallback cb(b->rb.get(), world_.Layers(), desc_.layer, f, t);
    const auto* shape = static_cast<const btConvexShape*>(b->shape.get());
    world_.impl().world->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), f),
                                         btTransform(btQuaternion::getIdentity(), t), cb, 0.0f);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * len;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    hit.normal = ToGlm(n);
    hit.point = ToGlm(cb.m_hitPointWorld);
    return true;
}

// Normal of the surface right under `point`, seen by a short ray that ignores the mover.
bool CharacterMover::SurfaceBelow(glm::vec3 point, glm::vec3& normal) const {
    const BulletBody* b = world_.impl().Get(body_);
    if (!b) return false;
    const btVector3 from = ToBt(point + glm::vec3(0.0f, 0.05f, 0.0f)), to = ToBt(point - glm::vec3(0.0f, 0.05f, 0.0f));
    MoverRayCallback cb(b->rb.get(), world_.Layers(), desc_.layer, from, to);
    world_.impl().world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    return true;
}

void CharacterMover::Depenetrate() {
    auto& impl = world_.impl();
    BulletBody* b = impl.Get(body_);
    if (!b || !b->inWorld) return;
    for (int i = 0; i < 4; ++i) {
        SyncBody(false);
        PenetrationCallback cb(b->rb.get(), world_.Layers(), desc_.layer);
        impl.world->contactTest(b->rb.get(), cb);
        if (cb.deepest > -1.0e-4f) break;
        position_ += ToGlm(cb.push) * (-cb.deepest + 1.0e-3f);
    }
}

// Collide-and-slide along `move`. With flattenSteep, surfaces too steep to walk act as vertical
// walls, so sliding along them never lifts the character.
void CharacterMover::Slide(glm::vec3& pos, glm::vec3 move, bool flattenSteep, uint32_t& flags) const {
    const float moveLen = glm::length(move);
    if (moveLen < kEpsilon) return;
    const glm::vec3 intended = move / moveLen;
    glm::vec3 remaining = move;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < kEpsilon) break;
        const glm::vec3 dir = remaining / len;
        // Look a skin further than the move so the gap is kept, not just the contact avoided.
        Sweep hit;
        float travel = len;
        glm::vec3 n(0.0f);
        if (Cast(pos, pos + dir * (len + desc_.skinWidth), hit)) {
            n = hit.normal;
            const float approach = std::max(-glm::dot(dir, n), 0.05f);
            travel = std::max(0.0f, hit.distance - desc_.skinWidth / approach);
        }
        if (travel >= len) {
            pos += remaining;
            break;
        }
        pos += dir * travel;
        const bool steep = n.y < cosSlope_;
        if (steep) flags |= kCollidedSides;
        if (flattenSteep && steep) {
            n.y = 0.0f;
            const float l = glm::length(n);
            if (l < kEpsilon) break;
            n /= l;
        }
        remaining -= dir * travel;
        remaining -= n * glm::dot(remaining, n);
        if (glm::dot(remaining, intended) <= kEpsilon) break;  // would turn back: stop in the corner
    }
}

// Down pass: gravity plus what the step lifted, and `snap` more to follow the ground down
// slopes and stairs. Steep surfaces are slid down, walkable ones stop the fall.
void CharacterMover::MoveDown(glm::vec3& pos, float needed, float snap, uint32_t& flags, glm::vec3& groundNormal) const {
    const float total = needed + snap;
    if (total < kEpsilon) return;
    glm::vec3 remaining(0.0f, -total, 0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < kEpsilon) break;
        const glm::vec3 dir = remaining / len;
        Sweep hit;
        if (!Cast(pos, pos + dir * (len + desc_.skinWidth), hit)) {
            // Nothing below within reach: fall by what was asked, not by the snap.
            pos += (i == 0) ? glm::vec3(0.0f, -needed, 0.0f) : remaining;
            break;
        }
        const glm::vec3 n = hit.normal;
        const float approach = std::max(-glm::dot(dir, n), 0.05f);
        // Standing closer than the skin lifts back out to it.
        const float travel = std::max(-desc_.skinWidth, hit.distance - desc_.skinWidth / approach);
        if (travel >= len && i > 0) {
            pos += remaining;
            break;
        }
        if (n.y >= cosSlope_) {
            pos += dir * travel;
            flags |= kCollidedBelow;
            groundNormal = n;
            break;
        }
        // Resting on a ledge's edge: the contact normal is steep but the face beyond is walkable.
        glm::vec3 out = hit.point - pos;
        out.y = 0.0f;
        glm::vec3 face;
        if (glm::dot(out, out) > kEpsilon * kEpsilon &&
            SurfaceBelow(hit.point + glm::normalize(out) * 0.02f, face) && face.y >= cosSlope_) {
            pos += dir * travel;
            flags |= kCollidedBelow;
            groundNormal = face;
            break;
        }
        if (i == 0 && travel > needed) {
            pos.y -= needed;  // the snap found only a steep face: do not cling to it
            break;
        }
        const float moved = std::max(0.0f, travel);
        pos += dir * moved;
        flags |= kCollidedSides;
        remaining -= dir * moved;
        remaining -= n * glm::dot(remaining, n);
        if (remaining.y > -kEpsilon) break;
    }
}

// One attempt from the current position, with or without the step lift. Leaves the mover as is.
CharacterMover::Outcome CharacterMover::Attempt(glm::vec3 delta, bool step) const {
    Outcome out;
    glm::vec3 pos = CapsuleCenter();
    const glm::vec3 start = pos;
    const glm::vec3 side = Horizontal(delta);
    const bool hasSide = glm::dot(side, side) > kEpsilon * kEpsilon;
    const bool wasGrounded = IsGrounded();

    // Up pass: a jump's rise, or the step lift.
    float stepLift = 0.0f;
    if (delta.y > 0.0f) {
        Sweep hit;
        const float rise = Cast(pos, pos + glm::vec3(0.0f, delta.y + desc_.skinWidth, 0.0f), hit)
                               ? std::max(0.0f, hit.distance - desc_.skinWidth)
                               : delta.y;
        if (rise < delta.y) out.flags |= kCollidedAbove;
        pos.y += std::min(rise, delta.y);
    } else if (step) {
        Sweep hit;
        stepLift = Cast(pos, pos + glm::vec3(0.0f, desc_.stepOffset + desc_.skinWidth, 0.0f), hit)
                       ? std::clamp(hit.distance - desc_.skinWidth, 0.0f, desc_.stepOffset)
                       : desc_.stepOffset;
        pos.y += stepLift;
    }

    Slide(pos, side, true, out.flags);

    const float needed = std::max(0.0f, -delta.y) + stepLift;
    // Follow the ground down slopes and stairs; standing still, just keep touching it.
    const float snap = (wasGrounded && delta.y <= 0.0f) ? (hasSide ? desc_.stepOffset : 0.01f) : 0.0f;
    MoveDown(pos, needed, snap, out.flags, out.groundNormal);

    // A lift that ends higher without ground under it climbed something it should not have.
    out.valid = !(stepLift > 0.0f && !(out.flags & kCollidedBelow) && pos.y > start.y + 1.0e-3f);
    out.position = pos - desc_.center;
    return out;
}

uint32_t CharacterMover::Move(glm::vec3 delta, float dt) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) return flags_;
    const glm::vec3 before = position_;
    if (glm::length(delta) < desc_.minMoveDistance) {
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    Depenetrate();
    // Walk plainly first; only when something steep got in the way, try lifting over it.
    Outcome best = Attempt(delta, false);
    const glm::vec3 side = Horizontal(delta);
    const float sideLen = glm::length(side);
    if ((best.flags & kCollidedSides) && IsGrounded() && delta.y <= 0.0f && desc_.stepOffset > 0.0f && sideLen > kEpsilon) {
        const Outcome stepped = Attempt(delta, true);
        const glm::vec3 along = side / sideLen;
        const auto progress = [&](const Outcome& o) { return glm::dot(Horizontal(o.position - position_), along); };
        if (stepped.valid && progress(stepped) > progress(best) + 1.0e-4f) best = stepped;
    }
    position_ = best.position;
    flags_ = best.flags;
    groundNormal_ = best.groundNormal;
    velocity_ = dt > 0.0f ? (position_ - before) / dt : glm::vec3(0.0f);
    SyncBody(false);
    return flags_;
}

}  // namespace platform
