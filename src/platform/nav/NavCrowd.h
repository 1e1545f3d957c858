#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace platform {

// Stable handle of an agent in one NavCrowd; 0 is never a live agent.
using NavAgentId = uint32_t;
inline constexpr NavAgentId kNoNavAgent = 0;

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;              // m/s
    float acceleration = 8.0f;       // m/s^2
    float angularSpeed = 120.0f;     // deg/s, how fast Yaw() turns toward the velocity
    float stoppingDistance = 0.0f;   // metres short of the destination where the agent halts
    bool avoidance = true;           // steer around other agents
};

// Agents moving on one NavMesh, driven by Update(dt). Positions always lie on the
// mesh surface. Not thread safe; call from the frame loop.
class NavCrowd {
public:
    // Room for every animal of the busiest level several times over (mission spawners included).
    static constexpr int kCapacity = 1024;
    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int maxAgents = kCapacity, float maxAgentRadius = 2.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places the agent on the mesh point nearest `position`. kNoNavAgent when there
    // is no mesh nearby or the crowd is full (logged).
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentId id);
    bool HasAgent(NavAgentId id) const;
    int agentCount() const { return static_cast<int>(agents_.size()); }

    NavAgentParams Params(NavAgentId id) const;
    void SetParams(NavAgentId id, const NavAgentParams& params);

    // Heads for the reachable mesh point nearest `target`. False when no mesh lies
    // within the query extents of `target`. While stopped, the new destination waits for Resume().
    bool SetDestination(NavAgentId id, const glm::vec3& target);
    void ResetPath(NavAgentId id);
    void Stop(NavAgentId id);     // brakes and holds position, keeping the destination
    void Resume(NavAgentId id);   // continues toward the kept destination
    bool IsStopped(NavAgentId id) const;
    // Moves the agent at once to the mesh point nearest `position`; clears its path.
    bool Warp(NavAgentId id, const glm::vec3& position);

    void Update(float dt);

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    glm::vec3 Destination(NavAgentId id) const;   // on the mesh, after snapping
    bool HasDestination(NavAgentId id) const;
    // Path length still to go; 0 without a destination, infinity while the path is pending.
    float RemainingDistance(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;
    // Within stopping distance of the path end: the snapped destination, or the reachable
    // point nearest to it when the path is partial.
    bool ReachedDestination(NavAgentId id) const;

    // Heading in degrees [0, 360): 0 faces +Z, 90 faces +X. The object should take it each frame.
    float Yaw(NavAgentId id) const;
    void SetYaw(NavAgentId id, float degrees);
    glm::quat Rotation(NavAgentId id) const;

    // Agents near the focus (the player) steer around each other with full care, farther ones
    // coarser, the farthest only keep apart. Bands follow the positions at the call; without a
    // focus every agent gets full care.
    void SetAvoidanceFocus(const glm::vec3& focus);
    int AvoidanceBand(NavAgentId id) const;   // 0 full care .. 2 separation only; -1 no such agent

    // Half sizes of the box searched around positions and destinations to find the mesh.
    void SetQueryExtents(const glm::vec3& extents) { extents_ = extents; }

private:
    struct Agent {
        int index = -1;   // slot in dtCrowd
        NavAgentParams params;
        bool hasDestination = false;
        bool stopped = false;
        bool arrived = false;
        bool partial = false;   // the requested target could not be reached
        float closest = 0.0f;   // least path distance left so far, to notice a stall
        float stalled = 0.0f;
        uint64_t destinationRef = 0;
        glm::vec3 destination{0.0f};
        float yaw = 0.0f;
        int band = 0;   // avoidance care, see SetAvoidanceFocus
    };

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    bool Snap(const glm::vec3& p, uint64_t& ref, glm::vec3& out) const;
    int AddToCrowd(const glm::vec3& position, Agent& agent);
    int BandAt(const glm::vec3& p) const;
    void RequestMove(Agent& agent);
    float PathDistance(const Agent& agent) const;

    std::shared_ptr<const NavMesh> mesh_;
    int capacity_ = 0;
    dtCrowd* crowd_ = nullptr;
    std::unordered_map<NavAgentId, Agent> agents_;
    NavAgentId nextId_ = 1;
    glm::vec3 extents_{8.0f, 16.0f, 8.0f};
    bool hasFocus_ = false;
    glm::vec3 focus_{0.0f};
};

}  // namespace platform
