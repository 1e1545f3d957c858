#pragma once
// The colliders below this object that belong to no rigid body, as one static body per layer.
// An animal's hit zones so cost the broadphase one entry that moves with the animal, and only a
// ray or sweep that reaches that entry tests the zones; a hit still names the zone's collider,
// at the same point and distance as a body of its own would give. The parts stand in world
// space (the body itself never moves), so a part is placed exactly where its own body would be.
// Boxes, spheres and capsules that are not triggers join; other colliders keep bodies of their
// own. The nearest group above a collider takes it; a rigid body above it comes first.
// On a layer that collides with nothing (hit zones) the zones are placed only when a ray reaches
// the group's bounds, a sphere about this object wide enough for every zone (widened within a
// few frames when a zone leaves it); so put the group on the object that moves with its zones.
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
        int child;     // index in its part's compound
        Pose last;     // where that part was last put
        float reach;   // from its pose to the farthest point of its shape
        bool moved;    // since it was last put (parts placed on demand)
    };
    struct Part {
        int layer;
        BodyHandle body;
        std::vector<Member> members;
        // A part on a layer that collides with nothing is placed only when a ray reaches it;
        // until then its bounds are a sphere about the group's object that holds every zone.
        bool onDemand = false;
        float radius = 0.f;
        glm::vec3 boundsCentre{0.f};  // where the object stood when the bounds were set
        bool grow = false;  // a zone was found outside the sphere: widen it at the next sync
    };

    // Joins at the next flush; leaves at once, so a ray in the same frame misses it.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Refresh();
    // Moves the parts whose transforms moved; `read` gathers the transforms whose change flag
    // was looked at, cleared by the caller once every collider has seen them.
    void Sync(PhysicsWorld& world, std::vector<Transform*>& read);
    void DropBodies();
    void Place(size_t part);
    // Every few syncs a group whose zones moved places them without a ray, so that one leaving
    // its bounds widens them; also called on syncs where nothing moved.
    void CountDown(PhysicsWorld& world);
    void Widen(PhysicsWorld& world, Part& part);
    void SetBounds(PhysicsWorld& world, Part& part) const;
    void ReleaseMembers();

    bool live_ = false;
    bool dirty_ = false;
    int checkIn_ = 0;       // syncs until the zones are placed without a ray, to see they fit
    bool waiting_ = false;  // zones moved since they were last placed
    std::vector<Collider*> members_;
    std::vector<Part> parts_;
    std::vector<ChildPose> pending_;
    std::weak_ptr<PhysicsScene> scene_;
};

}  // namespace platform
