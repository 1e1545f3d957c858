#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/nav/NavCrowd.h"

namespace platform {

class NavSystem;

// Walks its object over the navmesh. Each frame, after Update and before LateUpdate, the agent
// steps toward its destination and its object takes the agent's position (on the mesh surface)
// and heading. Moving the object across the ground by other means warps the agent to where it
// was put; a new height alone is kept until the next step.
// Disabling the agent stops it where it is and forgets its path.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;             // m/s
    float acceleration = 8.0f;      // m/s^2
    float angularSpeed = 120.0f;    // deg/s
    float stoppingDistance = 0.0f;  // metres short of the destination where it halts
    float radius = 0.5f;
    float height = 2.0f;
    bool obstacleAvoidance = true;  // steer around other agents
    bool updatePosition = true;     // the object follows the agent
    bool updateRotation = true;     // the object turns to the agent's heading
    // Brakes and holds while set, keeping the destination; clearing it walks on.
    bool isStopped = false;

    // Heads for the reachable mesh point nearest `target`. False when no mesh lies near `target`
    // or the agent is not on a mesh (or is disabled; the destination is then kept for later).
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Moves the agent and its object at once to the mesh point nearest `position`.
    bool Warp(const glm::vec3& position);

    // The destination as snapped onto the mesh (the requested point until the agent is placed).
    glm::vec3 destination() const;
    glm::vec3 velocity() const;
    // Path length still to go: 0 without a path, infinity while it is being computed.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    bool isOnNavMesh() const;
    // Within stopping distance of the end of its path.
    bool reachedDestination() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~NavMeshAgent() override;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // Called by NavSystem around each crowd step.
    void BeforeStep(NavSystem& sys);
    void AfterStep(NavSystem& sys);
    void ForgetPlacement();  // the crowd is being replaced

private:
    NavAgentParams Params() const;
    // Places the agent in the system's crowd if it is not there; false when it cannot be.
    bool Placed();
    NavCrowd* crowd() const;
    void Unregister();

    std::weak_ptr<NavSystem> system_;
    NavSystem* systemPtr_ = nullptr;  // system_'s, read only while it has not expired
    NavAgentId id_ = kNoNavAgent;
    uint64_t generation_ = 0;
    bool placeFailed_ = false;
    bool hasTarget_ = false;
    glm::vec3 target_{0.0f};
    glm::vec3 written_{0.0f};
    bool appliedStopped_ = false;
    NavAgentParams applied_;
};

}  // namespace platform
