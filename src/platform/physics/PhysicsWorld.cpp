/*
 * Wraps a Bullet dynamics world behind generation-checked body handles. Create validates a
 * description, builds the Bullet shapes and files the body under its layer; later calls resolve
 * the handle through Get and do nothing, or return a default, when the body is gone. Many setters
 * store a value in the BulletBody and let ApplyType carry it over to Bullet, with the body taken
 * out of the world where its filing depends on the change. Step saves velocities and poses, runs
 * one Bullet step, restores bodies that went non-finite and then derives enter events by comparing
 * touching pairs with those of the step before. Rays go through RayCollector, which filters bodies
 * and may place a compound's parts while the ray is under way.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <spdlog/spdlog.h>

#include "platform/physics/BulletWorld.h"

namespace platform {
namespace {

// A handle keeps slot + 1 in its low 20 bits and the generation in the 12 bits above; the + 1
// leaves id 0 free to mean "no body".
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// 4095, the largest generation that fits in 12 bits; DestroyBody starts again at 1 after it.
constexpr uint32_t kGenerationLimit = (1u << (32 - kIndexBits)) - 1;
// Unbounded rays would overflow the broadphase maths; nothing in a level is this far away.
constexpr float kMaxRayLength = 1.0e5f;
// Compounds with more parts than this keep a tree of their parts' bounds; a few parts are
// cheaper to test one by one, and cheaper to move.
constexpr size_t kCompoundTreeMinChildren = 8;
// A resting contact sits within a few millimetres of the surface; closer than this counts as touching.
constexpr float kCollisionEnterDistance = 0.01f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool Finite(const btQuaternion& q) { return Finite(btVector3(q.x(), q.y(), q.z())) && std::isfinite(q.w()); }

// Returns false so that a check can set its message and leave in one statement; `error` may be
// null.
bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

// Checks the whole description before anything is built, so BuildShape can rely on its input. It
// calls itself for compound children with topLevel false, and the first problem found is the one
// reported.
bool ValidateShape(const CollisionShape& s, bool topLevel, std::string* error) {
    using T = CollisionShape::Type;
    switch (s.type()) {
        case T::None: return Fail(error, "the body has no shape");
        case T::Box:
            // The form !(x > 0) also turns away NaN, which a test for x <= 0 would let through;
            // infinity is left to Finite.
            if (!(s.size().x > 0 && s.size().y > 0 && s.size().z > 0) || !Finite(s.size()))
                return Fail(error, "box size must be positive");
            return true;
        case T::Sphere:
            if (!(s.radius() > 0) || !std::isfinite(s.radius())) return Fail(error, "sphere radius must be positive");
            return true;
        case T::Capsule:
            // The height is not compared with the radius: one below twice the radius passes, and
            // BuildShape then makes the cylinder zero long.
            if (!(s.radius() > 0) || !std::isfinite(s.radius()) || !std::isfinite(s.height()))
                return Fail(error, "capsule radius must be positive");
            if (s.axis() < 0 || s.axis() > 2) return Fail(error, "capsule axis must be 0, 1 or 2");
            return true;
        case T::Mesh: {
            const auto& idx = s.indices();
            // The empty test is needed because 0 % 3 is 0 and would count as whole triangles.
            if (idx.empty() || idx.size() % 3 != 0) return Fail(error, "mesh needs whole triangles");
            for (uint32_t i : idx)
                if (i >= s.vertices().size()) return Fail(error, "mesh index out of range");
            for (auto v : s.vertices())
                if (!Finite(v)) return Fail(error, "mesh vertex is not finite");
            return true;
        }
        case T::Compound:
            if (s.children().empty()) return Fail(error, "compound has no children");
            for (const auto& c : s.children()) {
                // A terrain sets one shapeOffset for the whole body, so as a part of a compound it
                // would shift its siblings too.
                if (c.shape.type() == T::Terrain) return Fail(error, "terrain cannot be a compound child");
                if (!Finite(c.position)) return Fail(error, "compound child offset is not finite");
                if (!ValidateShape(c.shape, false, error)) return false;
            }
            return true;
        case T::Terrain:
            if (!s.terrain() || !s.terrain()->valid()) return Fail(error, "terrain has no height data");
            if (!topLevel) return Fail(error, "terrain cannot be nested");
            return true;
    }
    return Fail(error, "unknown shape type");
}

// The caller owns the returned shape, but the mesh arrays, child shapes and terrain data it points
// at are kept in `body`, which must hold them for as long as the shape lives. It also sets concave
// and shapeOffset, which ApplyType and SetBulletPose read, so it has to run before them.
std::unique_ptr<btCollisionShape> BuildShape(const CollisionShape& s, BulletBody& body) {
    using T = CollisionShape::Type;
    switch (s.type()) {
        // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
        case T::Box: return std::make_unique<btBoxShape>(ToBt(s.size() * 0.5f));
        case T::Sphere: return std::make_unique<btSphereShape>(s.radius());
        case T::Capsule: {
            // Bullet's capsule height leaves out the caps. Height 1.8 with radius 0.3 gives a
            // cylinder of 1.2; height 0.5 with the same radius clamps to 0 and yields a plain
            // sphere.
            const float cyl = std::max(0.0f, s.height() - 2.0f * s.radius());
            if (s.axis() == 0) return std::make_unique<btCapsuleShapeX>(s.radius(), cyl);
            if (s.axis() == 2) return std::make_unique<btCapsuleShapeZ>(s.radius(), cyl);
            return std::make_unique<btCapsuleShape>(s.radius(), cyl);
        }
        case T::Mesh: {
            auto m = std::make_unique<MeshStorage>();
            m->vertices.reserve(s.vertices().size() * 3);
            for (auto v : s.vertices()) {
                m->vertices.push_back(v.x);
                m->vertices.push_back(v.y);
                m->vertices.push_back(v.z);
            }
            m->indices.assign(s.indices().begin(), s.indices().end());
            // Bullet keeps raw pointers into the two vectors, so they are filled before this point
            // and must not be resized afterwards.
            m->array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(m->indices.size() / 3), m->indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(s.vertices().size()), m->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true);
            // Moving the unique_ptr leaves the storage where it is on the heap, so the pointers
            // held by the shape stay good.
            body.meshes.push_back(std::move(m));
            body.concave = true;
            return shape;
        }
        case T::Compound: {
            // The tree starts at nine children; with eight or fewer Bullet walks through them one
            // by one.
            auto compound = std::make_unique<btCompoundShape>(s.children().size() > kCompoundTreeMinChildren,
                                                              static_cast<int>(s.children().size()));
            // Children are added in the order of the description, so Bullet's child index also
            // indexes childIds. Hits and contact events depend on that to name the right collider.
            for (const auto& c : s.children()) {
                auto child = BuildShape(c.shape, body);
                compound->addChildShape(btTransform(ToBt(c.rotation), ToBt(c.position)), child.get());
                body.ownedShapes.push_back(std::move(child));
            }
            return compound;
        }
        case T::Terrain: {
            const TerrainData& t = *s.terrain();
            // Bullet reads the height samples in place rather than copying them, so the body
            // shares ownership of the terrain.
            body.terrain = s.terrain();
            auto shape = std::make_unique<btHeightfieldTerrainShape>(
                t.countX(), t.countZ(), t.heights().data(), btScalar(1), t.minHeight(), t.maxHeight(), 1, PHY_FLOAT,
                false);
            // Bullet spaces samples one unit apart; the scale spreads the countX - 1 gaps over the
            // full width. 129 samples across 256 units have 128 gaps, hence a scale of 2.
            shape->setLocalScaling(btVector3(t.sizeX() / static_cast<float>(t.countX() - 1), 1.0f,
                                             t.sizeZ() / static_cast<float>(t.countZ() - 1)));
            shape->buildAccelerator();
            // Bullet centres a heightfield on the middle of its extents, while the description's
            // origin is the (0, 0) corner. A 100 by 100 terrain with heights from 0 to 20 gets the
            // offset (50, 10, 50), which SetBulletPose adds and BodyPose takes away again.
            body.shapeOffset = {t.sizeX() * 0.5f, (t.minHeight() + t.maxHeight()) * 0.5f, t.sizeZ() * 0.5f};
            body.concave = true;
            return shape;
        }
        case T::None: break;
    }
    return nullptr;
}

// Ray results straight into our hit records, filtered by layer and trigger inside Bullet.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // With `all` set every accepted hit is appended to it; with null only the nearest is kept, in
    // `best`.
    RayCollector(const PhysicsWorld::Impl& impl, uint32_t mask, btVector3 from, btVector3 to, float length,
                 std::vector<RaycastHit>* all)
        : impl(impl), mask(mask), from(from), to(to), length(length), all(all) {}

    // Runs before Bullet tests the body's shape, so triggers and masked-out layers cost no shape
    // test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        // The filter group is the single bit 1 << layer given in AddToWorld, so it can be held
        // against the caller's layer mask directly.
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        // The ray reached the body: its parts go where they are now before it is tested. Only
        // the shape's parts change here, never the broadphase the ray is walking.
        if (BulletBody* b = BodyOf(obj); b && b->partsStale && b->placeParts) {
            // Once cleared, further rays use the parts as they stand until MarkPartsStale is
            // called again.
            b->partsStale = false;
            b->placeParts();
        }
        return true;
    }

    // Bullet cuts the rest of the ray at the fraction returned here. When gathering all hits
    // m_closestHitFraction stays at its initial 1, so bodies behind a hit are still reported;
    // otherwise it shrinks to the hit and farther ones drop out.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const BulletBody* b = BodyOf(r.m_collisionObject);
        const btVector3 at = from.lerp(to, r.m_hitFraction);
        // For a compound this field carries the child's index. On a plain mesh the same field is a
        // triangle number, so it is read for compounds only.
        const int part = b->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Returning the unchanged fraction makes a refused hit leave no trace: it neither counts
        // nor shortens the ray.
        if (!OnShape(*r.m_collisionObject, part, at)) return m_closestHitFraction;
        RaycastHit hit;
        hit.point = ToGlm(at);
        // Depending on the shape test, Bullet reports the normal in world space or in the object's
        // own; the second kind is rotated here.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btScalar len2 = n.length2();
        // A zero normal is passed on as zero rather than divided into NaN.
        if (len2 > btScalar(0)) n /= btSqrt(len2);
        hit.normal = ToGlm(n);
        hit.distance = r.m_hitFraction * length;
        hit.body = impl.HandleOf(*b);
        hit.childIndex = (b->compound && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        hit.userId = b->ColliderId(hit.childIndex);
        hit.bodyUserId = b->userId;
        // hasHit() looks at this member, so without the assignment Raycast would report a miss.
        m_collisionObject = r.m_collisionObject;
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        best = hit;
        return r.m_hitFraction;
    }

    // On a long ray Bullet's convex cast can report a shape the ray passes metres (or a kilometre)
    // away from, once the ray crosses the shape's bounds; and every part of a small compound is
    // tested once the ray reaches the body. A true hit lies on its shape, so a point outside the
    // shape's bounds (with the broadphase's contact slack) is no hit.
    static bool OnShape(const btCollisionObject& o, int part, const btVector3& at) {
        const btCollisionShape* shape = o.getCollisionShape();
        btTransform where = o.getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // Without a usable child index there is no part to take bounds from, so the hit is let
            // through.
            if (part < 0 || part >= compound->getNumChildShapes()) return true;
            where = where * compound->getChildTransform(part);
            shape = compound->getChildShape(part);
        }
        btVector3 lo, hi;
        shape->getAabb(where, lo, hi);
        const btScalar slack = gContactBreakingThreshold;
        return at.x() >= lo.x() - slack && at.y() >= lo.y() - slack && at.z() >= lo.z() - slack &&
               at.x() <= hi.x() + slack && at.y() <= hi.y() + slack && at.z() <= hi.z() + slack;
    }

    const PhysicsWorld::Impl& impl;
    uint32_t mask;
    btVector3 from, to;
    // World length of the segment from `from` to `to`; a hit fraction of 0.25 on a length of 40 is
    // a distance of 10.
    float length;
    std::vector<RaycastHit>* all;
    RaycastHit best;
};

// Returns false, leaving the outputs unset, for a zero or non-finite direction, a non-finite
// origin, or a maxDistance that is not above zero (NaN included). An infinite maxDistance passes
// and is capped.
bool MakeRay(glm::vec3 origin, glm::vec3 dir, float maxDistance, btVector3& from, btVector3& to, float& length) {
    const float dl = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (!(dl > 0.0f) || !(maxDistance > 0.0f) || !Finite(origin) || !std::isfinite(dl)) return false;
    length = std::min(maxDistance, kMaxRayLength);
    from = ToBt(origin);
    // `dir` need not have unit length: (0, 0, 2) with a length of 10 is multiplied by 5, so the
    // ray still ends 10 units away.
    to = ToBt(origin + dir * (length / dl));
    return true;
}

}  // namespace

// Decides whether two bodies with overlapping bounds get a contact test at all. Each side's mask
// must accept the other's layer bit; after that a pair with a dynamic body in it passes.
bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool fixed0 = o0->isStaticOrKinematicObject(), fixed1 = o1->isStaticOrKinematicObject();
    if (!fixed0 || !fixed1) return true;
    // Both fixed: only a trigger meeting something that moves (kinematic or character) matters.
    const bool trig0 = (o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const bool trig1 = (o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    // Two solid bodies that are both fixed cannot push each other, so their contacts would be
    // wasted work.
    if (!trig0 && !trig1) return false;
    return o0->isKinematicObject() || o1->isKinematicObject();
}

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl() {
    // The world keeps pointers to these members rather than copies, which is why the destructor
    // takes it down first.
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    filter.matrix = &matrix;
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies refresh their bounds only when moved (SetPose does it).
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Removing a body uses the broadphase and the dispatcher, so this happens while both still
    // exist.
    for (auto& b : bodies)
        if (b && b->alive) RemoveFromWorld(*b);
    // Reset by hand, so that the world goes before the parts it points to whatever the order of
    // the members.
    world.reset();
}

// Gives null for the zero handle, an index past the slots, a destroyed body, or a slot since
// reused under another generation. Each BulletBody has its own heap block, so the pointer survives
// growth of `bodies`.
BulletBody* PhysicsWorld::Impl::Get(BodyHandle h) {
    const uint32_t index = (h.id & kIndexMask);
    if (index == 0 || index > bodies.size()) return nullptr;
    BulletBody* b = bodies[index - 1].get();
    if (!b->alive || b->generation != (h.id >> kIndexBits)) return nullptr;
    return b;
}

const BulletBody* PhysicsWorld::Impl::Get(BodyHandle h) const { return const_cast<Impl*>(this)->Get(h); }

// The reverse of Get. Slot 4 at generation 3 becomes (3 << 20) | 5; Get takes 5 - 1 to return to
// slot 4 and compares the 3.
BodyHandle PhysicsWorld::Impl::HandleOf(const BulletBody& b) const {
    return BodyHandle{(b.generation << kIndexBits) | static_cast<uint32_t>(b.rb->getUserIndex() + 1)};
}

// Every check runs before a slot is taken, so a refused description leaves the world unchanged;
// the reason is logged and the empty handle returned.
BodyHandle PhysicsWorld::Impl::Create(const BodyDesc& d, bool mover) {
    std::string error;
    if (!LayerMatrix::InRange(d.layer)) error = "layer must be 0..31";
    else if (!Finite(d.position) || !std::isfinite(d.rotation.w)) error = "pose is not finite";
    else if (d.type == BodyType::Dynamic && !(d.mass > 0.0f && std::isfinite(d.mass))) error = "a dynamic body needs a positive mass";
    else if (d.type == BodyType::Dynamic && (d.shape.type() == CollisionShape::Type::Mesh ||
                                              d.shape.type() == CollisionShape::Type::Terrain))
        error = "triangle meshes and terrain cannot be dynamic; use convex shapes";
    else ValidateShape(d.shape, true, &error);
    // ValidateShape's own result is not used: an empty string here means that all checks passed.
    if (!error.empty()) {
        spdlog::error("physics: cannot create body (user id {}): {}", d.userId, error);
        return {};
    }
    uint32_t slot;
    if (!freeSlots.empty()) {
        // The slot freed last is reused first, so the array grows only when no slot is free.
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // The slot + 1 of the newest body must still fit in 20 bits, which allows 1,048,575 slots.
        if (bodies.size() >= kIndexMask) {
            spdlog::error("physics: cannot create body (user id {}): too many bodies", d.userId);
            return {};
        }
        slot = static_cast<uint32_t>(bodies.size());
        bodies.push_back(std::make_unique<BulletBody>());
    }
    std::unique_ptr<BulletBody>& owner = bodies[slot];
    // Carried across the reset below. Without it a handle to the slot's former body could match
    // the new one.
    const uint32_t generation = owner->generation;
    *owner = BulletBody{};
    BulletBody& b = *owner;
    b.generation = generation;
    b.alive = true;
    b.type = d.type;
    b.layer = d.layer;
    b.trigger = d.isTrigger;
    b.isMover = mover;
    b.mass = d.mass;
    b.drag = std::max(0.0f, d.drag);
    b.angularDrag = std::max(0.0f, d.angularDrag);
    b.useGravity = d.useGravity;
    b.constraints = d.constraints;
    b.continuous = d.continuous;
    b.userId = d.userId;
    b.compound = d.shape.type() == CollisionShape::Type::Compound;
    if (b.compound)
        for (const auto& c : d.shape.children()) b.childIds.push_back(c.userId);
    // Comes before ApplyType and SetBulletPose, which need the concave flag and the offset that it
    // sets.
    b.shape = BuildShape(d.shape, b);

    // The mass of 0 is provisional; ApplyType puts in the real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.get());
    info.m_friction = d.friction;
    info.m_restitution = d.restitution;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    // HandleOf, DestroyBody and CollectEvents read the slot back from this index.
    b.rb->setUserIndex(static_cast<int>(slot));
    // The order matters: Bullet sorts a body into its static or moving lists by its flags, and
    // takes its first bounds from its pose, at the moment it is added.
    ApplyType(b);
    SetBulletPose(b, d.position, glm::normalize(d.rotation), true);
    AddToWorld(b);
    ++liveCount;
    return HandleOf(b);
}

// Does nothing for a body that is already in or is disabled, so callers need not check either.
void PhysicsWorld::Impl::AddToWorld(BulletBody& b) {
    if (b.inWorld || !b.enabled) return;
    // Layer 10, for example, is filed with group 1 << 10 and row 10 of the matrix as its mask.
    // LayerPairFilter and RayCollector work from these bits.
    world->addRigidBody(b.rb.get(), static_cast<int>(1u << b.layer), static_cast<int>(matrix.Row(b.layer)));
    // Kinematic bodies must not fall asleep, or Bullet would stop taking their moves into account.
    if (b.type == BodyType::Kinematic) b.rb->forceActivationState(DISABLE_DEACTIVATION);
    else if (b.type == BodyType::Dynamic) b.rb->activate(true);
    b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BulletBody& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

// Bullet copies the group and mask into the broadphase when a body is added, so a new layer or
// matrix row takes effect only by removing and adding the body again.
void PhysicsWorld::Impl::Refile(BulletBody& b) {
    if (!b.inWorld) return;
    RemoveFromWorld(b);
    AddToWorld(b);
}

// Derives mass, flags, gravity, freezes and continuous collision afresh from the BulletBody
// fields, so a setter changes its field and calls this. SetType and SetTrigger take the body out
// of the world first, because Bullet's lists and pairs depend on those two flags.
void PhysicsWorld::Impl::ApplyType(BulletBody& b) {
    btRigidBody& rb = *b.rb;
    const bool dynamic = b.type == BodyType::Dynamic;
    if (dynamic) {
        btVector3 inertia(0, 0, 0);
        // Reached by a compound with a mesh among its children: Create refuses only a top-level
        // mesh or terrain as dynamic. Its inertia is taken as that of a solid box filling the same
        // bounds.
        if (b.concave) {
            btVector3 lo, hi;
            b.shape->getAabb(btTransform::getIdentity(), lo, hi);
            btBoxShape((hi - lo) * 0.5f).calculateLocalInertia(b.mass, inertia);
        } else {
            b.shape->calculateLocalInertia(b.mass, inertia);
        }
        // Kept for the mass-free modes of AddTorque.
        b.localInertia = inertia;
        rb.setMassProps(b.mass, inertia);
    } else {
        // Mass 0 makes a body immovable to the solver. The velocities are cleared so that a body
        // that was dynamic does not carry its old speed along.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.updateInertiaTensor();
    // Only these three flags are decided here; the others keep their value.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);

    if (dynamic && b.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world->getGravity());
    } else {
        // The flag is needed besides the zero: without it Bullet would write the world's gravity
        // back when that gravity changes or the body is added again.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    const uint32_t c = b.constraints;
    // A factor of 0 cancels what forces and impulses would do along that axis; kFreezePositionY,
    // for instance, gives (1, 0, 1).
    rb.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));

    if (dynamic && b.continuous) {
        btVector3 lo, hi;
        b.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // Half of the smallest half extent, but at least 0.01. A box of 0.2 by 1 by 1 has a
        // smallest half extent of 0.1 and so a radius of 0.05; when it moves farther than that in
        // one step Bullet sweeps a sphere of that size along its path.
        b.ccdRadius = std::max(0.01f, 0.5f * std::min({half.x(), half.y(), half.z()}));
        rb.setCcdMotionThreshold(b.ccdRadius);
        rb.setCcdSweptSphereRadius(b.ccdRadius);
    } else {
        // A threshold of 0 turns the sweep off.
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
    // A sleeping body would not react to its new settings until something else woke it.
    if (dynamic) rb.activate(true);
    else if (b.type == BodyType::Kinematic && b.inWorld) rb.forceActivationState(DISABLE_DEACTIVATION);
    // Damping is given to dynamic bodies only, so one that has just become dynamic still needs its
    // own; UpdateDamping supplies it at the next step.
    dampingDirty = true;
}

// Places the shape's centre at the body position plus the rotated shapeOffset. With `teleport`
// false the previous interpolation transform is left alone, and from the gap between the two
// Bullet works out a kinematic body's velocity; with it true they agree, so the jump pushes
// nothing.
void PhysicsWorld::Impl::SetBulletPose(BulletBody& b, glm::vec3 pos, glm::quat rot, bool teleport) {
    const btTransform t(ToBt(rot), ToBt(pos + rot * b.shapeOffset));
    b.rb->setWorldTransform(t);
    if (teleport) {
        b.rb->setInterpolationWorldTransform(t);
        b.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    // Rays cast before the next step also find the body by these bounds.
    if (b.inWorld) world->updateSingleAabb(b.rb.get());
    if (b.type == BodyType::Dynamic) b.rb->activate(true);
}

// Undoes the offset that SetBulletPose added, so a pose that was set reads back the same apart
// from rounding.
Pose PhysicsWorld::Impl::BodyPose(const BulletBody& b) const {
    const btTransform& t = b.rb->getWorldTransform();
    Pose p;
    p.rotation = ToGlm(t.getRotation());
    p.position = ToGlm(t.getOrigin()) - p.rotation * b.shapeOffset;
    return p;
}

void PhysicsWorld::Impl::UpdateDamping(float dt) {
    // The Bullet value depends on dt as well as on drag, so a change of step length also calls for
    // a new pass over the bodies.
    if (!dampingDirty && dt == dampingDt) return;
    dampingDirty = false;
    dampingDt = dt;
    // Bullet scales velocity by (1 - d)^dt; pick d so that the factor is 1 / (1 + drag * dt).
    auto bulletDamping = [dt](float drag) {
        if (!(drag > 0.0f)) return 0.0f;
        // With drag 2 and dt 0.02 the wanted factor is 1 / 1.04, about 0.962. Raised to the power
        // 1 / dt = 50 that is about 0.141, so d is about 0.859, and Bullet's (1 - d)^0.02 gives
        // 0.962 again.
        return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    };
    for (auto& b : bodies)
        if (b->alive && b->type == BodyType::Dynamic) b->rb->setDamping(bulletDamping(b->drag), bulletDamping(b->angularDrag));
}

namespace {
// By the time events are gathered the solver has already changed dynamic velocities, so the impact
// speed has to come from the copy made before the step.
btVector3 VelocityBeforeStep(const BulletBody& b) {
    return b.type == BodyType::Dynamic ? b.preStepVelocity : b.rb->getLinearVelocity();
}
}  // namespace

// Rebuilds the events from the contact manifolds of the step just run. `touching` holds the pairs
// that touched after the previous step and touchingNext collects those of this one; a pair found
// only in the second has just entered. A pair that parts is missing from the new set and can
// therefore enter again later.
void PhysicsWorld::Impl::CollectEvents() {
    events.clear();
    touchingNext.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const BulletBody* b0 = BodyOf(m->getBody0());
        const BulletBody* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        const bool trig = b0->trigger || b1->trigger;
        if (!trig && (b0->isMover || b1->isMover)) continue;  // characters report triggers only
        if (!trig && b0->type != BodyType::Dynamic && b1->type != BodyType::Dynamic) continue;
        // A trigger has to be truly reached, while solid bodies count as touching within a
        // centimetre.
        const float enterDistance = trig ? 0.0f : kCollisionEnterDistance;
        const uint32_t s0 = static_cast<uint32_t>(b0->rb->getUserIndex());
        const uint32_t s1 = static_cast<uint32_t>(b1->rb->getUserIndex());
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet's point index names a child only for a compound; -1 lets any other body count
            // as a single part.
            const int c0 = b0->compound ? pt.m_index0 : -1;
            const int c1 = b1->compound ? pt.m_index1 : -1;
            // The lower slot comes first and the child indices swap along with it, so the key does
            // not depend on which body Bullet lists first: slots 7 and 3 with children 1 and 2
            // become {3, 7, 2, 1}.
            const PairKey key = s0 < s1 ? PairKey{s0, s1, c0, c1} : PairKey{s1, s0, c1, c0};
            // Several contact points can lie between the same two parts; one is enough.
            if (touchingNext.count(key)) continue;
            // A pair that already touched stays in the set while the manifold has a point for it,
            // whatever the distance. A resting contact that wavers around the limit so does not
            // enter over and over.
            const bool was = touching.count(key) != 0;
            // A contact the solver pushed on counts even while still a hair apart (speculative).
            if (!was && pt.getDistance() > enterDistance && !(pt.getAppliedImpulse() > 0.0f)) continue;
            touchingNext.insert(key);
            if (was) continue;
            ContactEvent e;
            e.kind = trig ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
            e.point = ToGlm(pt.getPositionWorldOnB());
            const glm::vec3 v0 = ToGlm(VelocityBeforeStep(*b0)), v1 = ToGlm(VelocityBeforeStep(*b1));
            e.self = HandleOf(*b0);
            e.other = HandleOf(*b1);
            e.selfId = b0->ColliderId(c0);
            e.otherId = b1->ColliderId(c1);
            e.selfBodyId = b0->userId;
            e.otherBodyId = b1->userId;
            // Bullet's normal points from its second body toward its first, which is `self` in
            // this event.
            e.normal = ToGlm(pt.m_normalWorldOnB);
            e.relativeVelocity = v0 - v1;
            events.push_back(e);
            // The same record serves the other side: the identities swap, and the normal and
            // relative velocity turn round.
            std::swap(e.self, e.other);
            std::swap(e.selfId, e.otherId);
            std::swap(e.selfBodyId, e.otherBodyId);
            e.normal = -e.normal;
            e.relativeVelocity = -e.relativeVelocity;
            events.push_back(e);
        }
    }
    // The old set ends up in touchingNext and is cleared at the start of the next call.
    std::swap(touching, touchingNext);
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 g) {
    impl_->world->setGravity(ToBt(g));  // bodies with gravity off keep their zero gravity
    for (auto& b : impl_->bodies)
        if (b->alive && b->type == BodyType::Dynamic) b->rb->activate(true);
}
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world->getGravity()); }

BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc) { return impl_->Create(desc, false); }

// A stale or empty handle is ignored, so destroying a body twice does no harm.
void PhysicsWorld::DestroyBody(BodyHandle h) {
    BulletBody* b = impl_->Get(h);
    if (!b) return;
    impl_->RemoveFromWorld(*b);
    // Read now, because the reset further down destroys the Bullet body that holds it.
    const uint32_t slot = static_cast<uint32_t>(b->rb->getUserIndex());
    // The slot will be reused. A pair left under it would make the next body there look as if it
    // had been touching already, and its enter event would be lost.
    for (auto it = impl_->touching.begin(); it != impl_->touching.end();)
        it = (it->a == slot || it->b == slot) ? impl_->touching.erase(it) : std::next(it);
    // The new generation makes every handle still held to this body fail in Get.
    const uint32_t nextGeneration = b->generation >= kGenerationLimit ? 1 : b->generation + 1;
    *b = BulletBody{};
    b->generation = nextGeneration;
    impl_->freeSlots.push_back(slot);
    --impl_->liveCount;
}

bool PhysicsWorld::IsValid(BodyHandle h) const { return impl_->Get(h) != nullptr; }
size_t PhysicsWorld::BodyCount() const { return impl_->liveCount; }

// A disabled body keeps its slot, handle and settings but is out of reach of rays and contacts.
void PhysicsWorld::SetEnabled(BodyHandle h, bool enabled) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        impl_->AddToWorld(*b);
    } else {
        impl_->RemoveFromWorld(*b);
        const uint32_t slot = static_cast<uint32_t>(b->rb->getUserIndex());
        // Forgetting the pairs lets a body that is enabled again while in contact raise a fresh
        // enter event.
        for (auto it = impl_->touching.begin(); it != impl_->touching.end();)
            it = (it->a == slot || it->b == slot) ? impl_->touching.erase(it) : std::next(it);
    }
}
bool PhysicsWorld::IsEnabled(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b && b->enabled;
}

uint64_t PhysicsWorld::UserId(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->userId : 0;
}
// Changes the body's own id; the ids given to a compound's children at creation stay as they are.
void PhysicsWorld::SetUserId(BodyHandle h, uint64_t id) {
    if (BulletBody* b = impl_->Get(h)) b->userId = id;
}

// A dead handle answers Static, as a real static body does; IsValid tells the two apart.
BodyType PhysicsWorld::Type(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->type : BodyType::Static;
}
// Character movers keep the type they were made with, so the call is ignored for them.
void PhysicsWorld::SetType(BodyHandle h, BodyType type) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type == type || b->isMover) return;
    // A mesh nested in a compound sets `concave` as well, so such a body is refused here too.
    if (type == BodyType::Dynamic && b->concave) {
        spdlog::error("physics: body (user id {}) has a triangle mesh or terrain and cannot become dynamic", b->userId);
        return;
    }
    // Remembered so that a disabled body is not brought into the world by a change of type.
    const bool was = b->inWorld;
    impl_->RemoveFromWorld(*b);
    b->type = type;
    impl_->ApplyType(*b);
    if (was) impl_->AddToWorld(*b);
}

int PhysicsWorld::Layer(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetLayer(BodyHandle h, int layer) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->layer == layer) return;
    if (!LayerMatrix::InRange(layer)) {
        spdlog::error("physics: layer {} is out of range 0..31 (user id {})", layer, b->userId);
        return;
    }
    b->layer = layer;
    // The touching pairs are kept, so two bodies that still meet after the change raise no second
    // enter event.
    impl_->Refile(*b);
}

bool PhysicsWorld::IsTrigger(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b && b->trigger;
}
void PhysicsWorld::SetTrigger(BodyHandle h, bool trigger) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->trigger == trigger) return;
    const bool was = b->inWorld;
    // LayerPairFilter judges a pair when its bounds begin to overlap. Taking the body out and
    // adding it again has its present overlaps judged anew with the new flag.
    impl_->RemoveFromWorld(*b);
    b->trigger = trigger;
    impl_->ApplyType(*b);
    if (was) impl_->AddToWorld(*b);
}

float PhysicsWorld::Mass(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->mass : 0.0f;
}
// A mass that is zero, negative or non-finite is ignored. On a static or kinematic body the value
// is only stored, and serves if SetType later makes it dynamic.
void PhysicsWorld::SetMass(BodyHandle h, float mass) {
    BulletBody* b = impl_->Get(h);
    if (!b || !(mass > 0.0f) || !std::isfinite(mass)) return;
    b->mass = mass;
    if (b->type == BodyType::Dynamic) impl_->ApplyType(*b);
}

float PhysicsWorld::Drag(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->drag : 0.0f;
}
// A negative drag becomes 0. The value reaches Bullet at the next step, when UpdateDamping sees
// the flag.
void PhysicsWorld::SetDrag(BodyHandle h, float drag) {
    if (BulletBody* b = impl_->Get(h)) {
        b->drag = std::max(0.0f, drag);
        impl_->dampingDirty = true;
    }
}
float PhysicsWorld::AngularDrag(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyHandle h, float drag) {
    if (BulletBody* b = impl_->Get(h)) {
        b->angularDrag = std::max(0.0f, drag);
        impl_->dampingDirty = true;
    }
}

bool PhysicsWorld::UseGravity(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b && b->useGravity;
}
// The body can stay in the world, since gravity plays no part in how it is filed.
void PhysicsWorld::SetUseGravity(BodyHandle h, bool use) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->useGravity == use) return;
    b->useGravity = use;
    impl_->ApplyType(*b);
}

uint32_t PhysicsWorld::Constraints(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? b->constraints : 0;
}
void PhysicsWorld::SetConstraints(BodyHandle h, uint32_t constraints) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->constraints == constraints) return;
    b->constraints = constraints;
    // ApplyType also wakes a dynamic body, so one that slept on a frozen axis starts to move once
    // that axis is released.
    impl_->ApplyType(*b);
}

bool PhysicsWorld::IsContinuous(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b && b->continuous;
}
// Has an effect on dynamic bodies only; on others it is remembered for a later SetType.
void PhysicsWorld::SetContinuous(BodyHandle h, bool continuous) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    impl_->ApplyType(*b);
}

Pose PhysicsWorld::GetPose(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? impl_->BodyPose(*b) : Pose{};
}
// A teleport: nothing is pushed along the way, and a dynamic body keeps its linear and angular
// velocity. A non-finite position is ignored.
void PhysicsWorld::SetPose(BodyHandle h, glm::vec3 position, glm::quat rotation) {
    BulletBody* b = impl_->Get(h);
    if (!b || !Finite(position)) return;
    impl_->SetBulletPose(*b, position, glm::normalize(rotation), true);
}
void PhysicsWorld::MoveKinematic(BodyHandle h, glm::vec3 position, glm::quat rotation) {
    BulletBody* b = impl_->Get(h);
    if (!b || !Finite(position)) return;
    // For a kinematic body the move becomes a velocity in the next step, so it pushes what it
    // meets; for the other types this is the same as SetPose.
    impl_->SetBulletPose(*b, position, glm::normalize(rotation), b->type != BodyType::Kinematic);
}

// Poses are relative to the compound, not the world. Entries with an unknown child or a non-finite
// position are skipped and the rest still apply.
void PhysicsWorld::SetChildPoses(BodyHandle h, std::span<const ChildPose> poses) {
    BulletBody* b = impl_->Get(h);
    if (!b || !b->compound || poses.empty()) return;
    auto* compound = static_cast<btCompoundShape*>(b->shape.get());
    bool moved = false;
    for (const ChildPose& p : poses) {
        if (p.child < 0 || p.child >= compound->getNumChildShapes() || !Finite(p.position)) continue;
        // The false puts off recomputing the compound's bounds, which is then done once below for
        // all the parts.
        compound->updateChildTransform(p.child, btTransform(ToBt(glm::normalize(p.rotation)), ToBt(p.position)), false);
        moved = true;
    }
    // A body with a placer takes its broadphase bounds from SetBounds, so they are not derived
    // from the parts here. This may also be running inside a ray's walk through the broadphase,
    // which must not change then.
    if (!moved || b->placeParts) return;
    compound->recalculateLocalAabb();
    if (b->inWorld) impl_->world->updateSingleAabb(b->rb.get());
    if (b->type == BodyType::Dynamic) b->rb->activate(true);
}

// The placer is not called until MarkPartsStale says the parts are out of date. An empty function
// ends placing on demand, and SetChildPoses then updates the bounds itself again.
void PhysicsWorld::SetPartPlacer(BodyHandle h, std::function<void()> place) {
    BulletBody* b = impl_->Get(h);
    if (!b || !b->compound) return;
    b->placeParts = std::move(place);
    b->partsStale = false;
}

// Without a placer nobody would clear the flag, so it is not set.
void PhysicsWorld::MarkPartsStale(BodyHandle h) {
    if (BulletBody* b = impl_->Get(h); b && b->placeParts) b->partsStale = true;
}

// Writes the broadphase box directly, whatever the shape's own bounds are. SetPose, or anything
// that adds the body to the world again, such as a layer change, replaces it with the shape's
// bounds, so it has to be set again after those. A disabled body has no broadphase entry and is
// skipped.
void PhysicsWorld::SetBounds(BodyHandle h, glm::vec3 lo, glm::vec3 hi) {
    BulletBody* b = impl_->Get(h);
    if (!b || !b->inWorld || !Finite(lo) || !Finite(hi)) return;
    impl_->world->getBroadphase()->setAabb(b->rb->getBroadphaseHandle(), ToBt(lo), ToBt(hi),
                                           impl_->world->getDispatcher());
}

glm::vec3 PhysicsWorld::Velocity(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
// Ignored unless the body is dynamic, since a kinematic body's velocity follows from its moves.
void PhysicsWorld::SetVelocity(BodyHandle h, glm::vec3 v) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type != BodyType::Dynamic || !Finite(v)) return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 w) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type != BodyType::Dynamic || !Finite(w)) return;
    b->rb->setAngularVelocity(ToBt(w));
    b->rb->activate(true);
}

void PhysicsWorld::AddForce(BodyHandle h, glm::vec3 force, ForceMode mode) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type != BodyType::Dynamic || !Finite(force)) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a
        // mass of 2 is passed as a force of 6 and comes out as 3 again.
        case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b->mass); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyHandle h, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type != BodyType::Dynamic || !Finite(force) || !Finite(worldPoint)) return;
    btRigidBody& rb = *b->rb;
    // The arm from the centre of mass to the point; a force along that arm moves the body without
    // turning it.
    const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, rel); break;
        // Scaling by the mass frees only the straight motion from it; the turning still depends on
        // the body's inertia.
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode) {
    BulletBody* b = impl_->Get(h);
    if (!b || b->type != BodyType::Dynamic || !Finite(torque)) return;
    btRigidBody& rb = *b->rb;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-free modes: scale by the world inertia tensor, R * I * R^T.
        const btMatrix3x3& r = rb.getWorldTransform().getBasis();
        // Read from the right: into the body's axes, times the inertia of each axis, back to world
        // axes. Bullet later divides by the inertia, so a request of 0.5 about an axis with
        // inertia 4 is passed as 2 and ends as 0.5.
        t = r * (b->localInertia * (r.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb.applyTorque(t);
    else rb.applyTorqueImpulse(t);
    rb.activate(true);
}

bool PhysicsWorld::IsSleeping(BodyHandle h) const {
    const BulletBody* b = impl_->Get(h);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::WakeUp(BodyHandle h) {
    if (BulletBody* b = impl_->Get(h); b && b->type == BodyType::Dynamic) b->rb->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!LayerMatrix::InRange(a) || !LayerMatrix::InRange(b)) {
        spdlog::error("physics: layer pair ({}, {}) is out of range 0..31", a, b);
        return;
    }
    // An unchanged setting ends here, which saves taking every body on the two layers out and back
    // in.
    if (impl_->matrix.Collides(a, b) == collide) return;
    impl_->matrix.SetCollides(a, b, collide);
    // Each body carries a copy of its matrix row from when it was added, so bodies on both layers
    // must be filed again. Disabled ones pick up the new row when they are enabled.
    for (auto& body : impl_->bodies)
        if (body->alive && body->inWorld && (body->layer == a || body->layer == b)) impl_->Refile(*body);
}
bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->matrix.Collides(a, b); }
const LayerMatrix& PhysicsWorld::Layers() const { return impl_->matrix; }

void PhysicsWorld::Step(float dt) {
    // Cleared even when dt is refused, so that the events of an earlier step are not handed out
    // twice.
    impl_->events.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Bullet's own list, which holds kinematic bodies as well as dynamic ones.
    auto& moving = impl_->world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (BulletBody* b = BodyOf(moving[i])) {
            // CollectEvents takes impact speeds from this copy, and the repair loop below takes
            // its poses from the next one.
            b->preStepVelocity = moving[i]->getLinearVelocity();
            b->preStepPose = moving[i]->getWorldTransform();
        }
    // Has to run before the step, as the damping values are worked out for this very dt.
    impl_->UpdateDamping(dt);
    // maxSubSteps = 0: Bullet's variable step, one internal step of exactly dt, no interpolation.
    impl_->world->stepSimulation(dt, 0, dt);
    // A body the solver blew up stays where it was and stops, rather than handing NaN on to
    // every transform, ray and contact after it.
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody& rb = *moving[i];
        const btTransform& t = rb.getWorldTransform();
        if (Finite(t.getOrigin()) && Finite(t.getRotation()) && Finite(rb.getLinearVelocity()) &&
            Finite(rb.getAngularVelocity()))
            continue;
        BulletBody* b = BodyOf(&rb);
        if (!b) continue;
        spdlog::error("physics: body (user id {}) went non-finite in a step; put back and stopped", b->userId);
        rb.setWorldTransform(b->preStepPose);
        // The interpolation transform is put back too, or the bad pose would live on there.
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
        if (b->inWorld) impl_->world->updateSingleAabb(&rb);
    }
    impl_->CollectEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }

// Although const, a ray can run part placers that move a compound's children, so it is not a pure
// read and two rays must not run at the same time.
std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                uint32_t layerMask) const {
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, dir, maxDistance, from, to, length)) return std::nullopt;
    RayCollector cb(*impl_, layerMask, from, to, length, nullptr);
    impl_->world->rayTest(from, to, cb);
    // A ray whose only hits were refused by OnShape also ends here, since those leave no collision
    // object behind.
    if (!cb.hasHit()) return std::nullopt;
    return cb.best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                 uint32_t layerMask) const {
    std::vector<RaycastHit> out;
    RaycastAll(origin, dir, maxDistance, layerMask, out);
    return out;
}

// `out` is emptied even when the ray is refused, so old hits do not linger. Hits come in the order
// Bullet finds them, not by distance, and a mesh can appear more than once when the ray crosses
// several of its triangles.
void PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance, uint32_t layerMask,
                              std::vector<RaycastHit>& out) const {
    out.clear();
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, dir, maxDistance, from, to, length)) return;
    RayCollector cb(*impl_, layerMask, from, to, length, &out);
    impl_->world->rayTest(from, to, cb);
}

}  // namespace platform
