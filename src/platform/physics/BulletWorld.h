#pragma once
// Inside the physics folder only: the Bullet state behind PhysicsWorld. Not a public header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainData.h"

namespace platform {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Triangle data must outlive the Bullet mesh shape that points at it.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct BulletBody {
    uint32_t generation = 1;
    bool alive = false;
    // Declared in build order so that the body goes first and its data last.
    std::shared_ptr<const TerrainData> terrain;
    std::vector<std::unique_ptr<MeshStorage>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;  // compound children
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rb;
    glm::vec3 shapeOffset{0.0f};  // Bullet centres heightfields; the body position is the corner
    bool concave = false;
    bool compound = false;
    std::vector<uint64_t> childIds;
    std::function<void()> placeParts;  // see PhysicsWorld::SetPartPlacer
    bool partsStale = false;

    BodyType type = BodyType::Static;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool inWorld = false;
    bool isMover = false;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = 0;
    bool continuous = false;
    float ccdRadius = 0.0f;
    uint64_t userId = 0;
    btVector3 localInertia{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
    btTransform preStepPose = btTransform::getIdentity();

    uint64_t ColliderId(int child) const {
        if (compound && child >= 0 && child < static_cast<int>(childIds.size()) && childIds[child] != 0)
            return childIds[child];
        return userId;
    }
};

inline BulletBody* BodyOf(const btCollisionObject* o) { return static_cast<BulletBody*>(o->getUserPointer()); }


// Broadphase gate: the layer matrix, then drop pairs that can never matter (static or
// kinematic on both sides, unless one is a trigger and the other can move).
struct LayerPairFilter : btOverlapFilterCallback {
    const LayerMatrix* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    BulletBody* Get(BodyHandle h);
    const BulletBody* Get(BodyHandle h) const;
    BodyHandle HandleOf(const BulletBody& b) const;

    BodyHandle Create(const BodyDesc& desc, bool mover);
    void AddToWorld(BulletBody& b);
    void RemoveFromWorld(BulletBody& b);
    void ApplyType(BulletBody& b);  // flags, mass, gravity, factors, CCD; body must be out of the world
    void Refile(BulletBody& b);     // re-add so broadphase pairs follow new layer/type/trigger settings
    void SetBulletPose(BulletBody& b, glm::vec3 pos, glm::quat rot, bool teleport);
    Pose BodyPose(const BulletBody& b) const;
    void CollectEvents();
    void UpdateDamping(float dt);

    // Pools for a few hundred touching pairs (Bullet's default of 4096 each is megabytes per world,
    // all touched at creation); past them Bullet allocates from the heap.
    btDefaultCollisionConfiguration config{[] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    LayerMatrix matrix;
    LayerPairFilter filter;

    std::vector<std::unique_ptr<BulletBody>> bodies;  // slot index = handle index
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;

    float dampingDt = -1.0f;
    bool dampingDirty = true;

    struct PairKey {
        uint32_t a, b;  // body slots, a < b (or a == b never)
        int32_t ca, cb;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            uint64_t x = (static_cast<uint64_t>(k.a) << 32) ^ k.b;
            x ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.ca)) << 16) ^ (static_cast<uint64_t>(static_cast<uint32_t>(k.cb)) << 48);
            x *= 0x9E3779B97F4A7C15ull;
            return static_cast<size_t>(x ^ (x >> 29));
        }
    };
    std::unordered_set<PairKey, PairHash> touching, touchingNext;
    std::vector<ContactEvent> events;
};

}  // namespace platform
