#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/CollisionShape.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

// A new place for one part of a compound body, in the body's own space.
struct ChildPose {
    int child = 0;  // index among the compound's children, in the order they were given
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyDesc {
    CollisionShape shape;
    BodyType type = BodyType::Static;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t userId = 0;
    int layer = 0;            // 0..31
    bool isTrigger = false;   // no contact response; raises trigger enters; rays pass through
    float mass = 1.0f;        // dynamic bodies only
    // Drags scale the velocity by 1 / (1 + drag * dt) once per step, before that step's forces
    // and gravity are added (Bullet damping, re-tuned whenever dt changes).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = kFreezeNone;  // Constraint bits
    bool continuous = false;  // swept collision for fast bodies
    float friction = 0.6f;
    float restitution = 0.0f;
};

// The physics scene over Bullet. Bodies are addressed by handle; each carries a user id the
// wrapper maps back to its component. Nothing here advances on its own: Step(dt) runs exactly
// one simulation step of dt. Main thread only. Bad arguments (unknown handles, non-finite
// values) are ignored; a body that cannot be built is refused with an error line.
// CharacterMovers made on a world must go before it.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec3 g);
    glm::vec3 Gravity() const;

    // Returns an empty handle (and logs why) when the description is unusable.
    BodyHandle CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyHandle h);
    bool IsValid(BodyHandle h) const;
    size_t BodyCount() const;

    // A disabled body is out of the simulation and of queries but keeps its settings.
    void SetEnabled(BodyHandle h, bool enabled);
    bool IsEnabled(BodyHandle h) const;

    uint64_t UserId(BodyHandle h) const;
    void SetUserId(BodyHandle h, uint64_t id);
    BodyType Type(BodyHandle h) const;
    void SetType(BodyHandle h, BodyType type);
    int Layer(BodyHandle h) const;
    void SetLayer(BodyHandle h, int layer);
    bool IsTrigger(BodyHandle h) const;
    void SetTrigger(BodyHandle h, bool trigger);
    float Mass(BodyHandle h) const;
    void SetMass(BodyHandle h, float mass);
    float Drag(BodyHandle h) const;
    void SetDrag(BodyHandle h, float drag);
    float AngularDrag(BodyHandle h) const;
    void SetAngularDrag(BodyHandle h, float drag);
    bool UseGravity(BodyHandle h) const;
    void SetUseGravity(BodyHandle h, bool use);
    uint32_t Constraints(BodyHandle h) const;
    void SetConstraints(BodyHandle h, uint32_t constraints);
    bool IsContinuous(BodyHandle h) const;
    void SetContinuous(BodyHandle h, bool continuous);

    Pose GetPose(BodyHandle h) const;
    // Teleport: no sweep, no velocity from the jump.
    void SetPose(BodyHandle h, glm::vec3 position, glm::quat rotation);
    // Kinematic bodies: be at this pose after the next step, pushing dynamic bodies on the way.
    void MoveKinematic(BodyHandle h, glm::vec3 position, glm::quat rotation);
    // Compound bodies: move some parts, then refresh the body's bounds once. A teleport, like
    // SetPose; unknown child indices are skipped. A body with a part placer keeps its bounds.
    void SetChildPoses(BodyHandle h, std::span<const ChildPose> poses);
    // Parts placed on demand, for a body that nothing collides with (hit zones): while the body
    // is marked stale, `place` runs once before a ray tests it and puts the parts with
    // SetChildPoses. The caller keeps the body's bounds around the parts with SetBounds.
    void SetPartPlacer(BodyHandle h, std::function<void()> place);
    void MarkPartsStale(BodyHandle h);
    void SetBounds(BodyHandle h, glm::vec3 lo, glm::vec3 hi);

    glm::vec3 Velocity(BodyHandle h) const;
    void SetVelocity(BodyHandle h, glm::vec3 v);
    glm::vec3 AngularVelocity(BodyHandle h) const;  // radians per second, world axes
    void SetAngularVelocity(BodyHandle h, glm::vec3 w);
    void AddForce(BodyHandle h, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyHandle h, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyHandle h, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyHandle h) const;
    void WakeUp(BodyHandle h);

    // Layer collision matrix, applied in the broadphase. Changing it re-files every body, so
    // set it up before the scene starts.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    const LayerMatrix& Layers() const;

    // Exactly one step of dt (never sub-stepped). Afterwards Events() holds this step's enters.
    void Step(float dt);
    // Enter events of the last step, valid until the next Step. Each pair appears twice, once
    // from each side. Trigger enters need a moving side (dynamic, kinematic or a character);
    // collision enters need a dynamic side and never involve triggers or characters. A pair
    // enters again only after it has been apart for a step. Destroying bodies while
    // dispatching is safe; check IsValid before touching one.
    const std::vector<ContactEvent>& Events() const;

    // Ray queries skip triggers and bodies whose layer is not in layerMask. dir need not be unit.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastMask) const;
    // Every hit along the ray, in no particular order (sort by distance if order matters).
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                       uint32_t layerMask = kDefaultRaycastMask) const;
    // Same, appending into `out` (cleared first) so callers can reuse the storage.
    void RaycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance, uint32_t layerMask,
                    std::vector<RaycastHit>& out) const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
