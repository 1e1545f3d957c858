#pragma once
// The colliders below this object that belong to no rigid body, as one static body per layer.
// An animal's hit zones so cost the broadphase one entry that moves with the animal, and only a
// ray or sweep that reaches that entry tests the zones; a hit still names the zone's collider,
// at the same point and distance as a body of its own would give. The parts stand in world
// space (the body itself never moves), so a part is placed exactly where its own body would be.
// Boxes, spheres and capsules that are not triggers join; other colliders keep bodies of their
// own. The nearest group above a collider takes it; a rigid body above it comes first.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider;
class PhysicsScene;
class Transform;

class ColliderGroup : public Behaviour {
public:
    ~ColliderGroup() override;

    void OnEnable() override;
    void OnDisable() override;

    // One per layer its members are on (tests and tools).
    size_t bodyCount() const { return parts_.size(); }
    size_t memberCount() const { return members_.size(); }

private:
    friend class PhysicsScene;
    friend class Collider;
    struct Member {
        Collider* collider;
        int child;  // index in its part's compound
        Pose last;  // where that part was last put
    };
    struct Part {
        int layer;
        BodyHandle body;
        std::vector<Member> members;
    };

    // Joins at the next flush; leaves at once, so a ray in the same frame misses it.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Refresh();
    // Moves the parts whose transforms moved; `read` gathers the transforms whose change flag
    // was looked at, cleared by the caller once every collider has seen them.
    void Sync(PhysicsWorld& world, std::vector<Transform*>& read);
    void DropBodies();
    void ReleaseMembers();

    bool live_ = false;
    bool dirty_ = false;
    std::vector<Collider*> members_;
    std::vector<Part> parts_;
    std::vector<ChildPose> pending_;
    std::weak_ptr<PhysicsScene> scene_;
};

}  // namespace platform
