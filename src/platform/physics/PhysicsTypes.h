#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

// Small id of a body in a PhysicsWorld: slot index and generation packed in 32 bits.
// A handle to a destroyed body stays invalid even after its slot is reused.
struct BodyHandle {
    uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(BodyHandle a, BodyHandle b) { return a.id == b.id; }
    friend bool operator!=(BodyHandle a, BodyHandle b) { return a.id != b.id; }
};

enum class BodyType : uint8_t {
    Static,     // never moves on its own; moved only by SetPose
    Kinematic,  // moved by the caller (MoveKinematic / SetPose); pushes dynamic bodies
    Dynamic,    // simulated
};

enum class ForceMode : uint8_t {
    Force,           // mass * distance / time^2, applied over the next step
    Acceleration,    // distance / time^2, ignores mass, applied over the next step
    Impulse,         // mass * distance / time, changes velocity at once
    VelocityChange,  // distance / time, ignores mass, changes velocity at once
};

// Per-body freezes, world axes.
enum Constraint : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// Every layer but "ignore raycast".
constexpr uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycastLayer);

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BodyHandle body;
    uint64_t userId = 0;      // the collider struck: the compound child's id when it has one, else the body's
    uint64_t bodyUserId = 0;  // the body's own id
    int childIndex = -1;      // index of the compound child struck, -1 for other shapes
};

enum class ContactKind : uint8_t { TriggerEnter, CollisionEnter };

// One side of an enter event. Every pair is reported twice, once from each side,
// so the wrapper calls OnTriggerEnter/OnCollisionEnter on `self` with `other`.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    BodyHandle self;
    BodyHandle other;
    uint64_t selfId = 0;   // collider ids (compound child id when set)
    uint64_t otherId = 0;
    uint64_t selfBodyId = 0;
    uint64_t otherBodyId = 0;
    glm::vec3 point{0.0f};             // a contact point, world space
    glm::vec3 normal{0.0f};            // pointing from other toward self
    glm::vec3 relativeVelocity{0.0f};  // self minus other, velocities before the step
};

}  // namespace platform
