#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace platform {

class Engine;
class NavMeshAgent;
class NavMeshSurface;
class NavObstacle;

// The running world's navigation: the navmesh baked from its walkable surfaces and static
// obstacles, and the crowd its agents walk in. Made on first use for Engine::Current() and freed
// with that world.
//
// Anything that adds or removes geometry (a surface or a static obstacle enabled or disabled,
// a source added or removed) marks the mesh out of date. It is baked again when an agent next
// needs it, at the latest at the end of that frame, so a scene load bakes once. Agents are put
// back on the new mesh where they stand and keep heading for their destinations.
class NavSystem {
public:
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    static NavSystem& Current();
    static std::shared_ptr<NavSystem> CurrentShared();

    // Voxel size and agent shape of the next bake.
    NavBuildSettings settings;
    // The object agents avoid each other most carefully near (see NavCrowd::SetAvoidanceFocus).
    std::string focusTag = "Player";

    // Geometry that is not a NavMeshSurface or NavObstacle (the terrain, static colliders):
    // the function adds it to the builder at every bake. Adding or removing marks the mesh out of date.
    using GeometrySource = std::function<void(NavMeshBuilder&)>;
    int AddSource(GeometrySource source);
    void RemoveSource(int id);

    void MarkDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Bakes now from every enabled surface, static obstacle and source. False when there was
    // nothing to bake or the bake failed (lastError says why; the builder has logged it).
    bool Bake();
    int bakeCount() const { return bakes_; }
    const std::string& lastError() const { return lastError_; }

    // The current mesh, baked first when out of date; null when there is nothing to walk on.
    std::shared_ptr<const NavMesh> mesh();
    NavCrowd* crowd();
    // The crowd as it is, without baking (null before the first bake).
    NavCrowd* currentCrowd() const { return crowd_.get(); }
    // Agents wider than this are narrowed to it.
    static constexpr float kMaxAgentRadius = 4.0f;
    // Bumped by every bake; agents placed in an older crowd place themselves again.
    uint64_t generation() const { return generation_; }

    // Queries on the current mesh.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& p, float maxDistance);
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);
    std::optional<float> SampleHeight(const glm::vec3& p);

    // Called by the components.
    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Add(NavMeshSurface& s);
    void Remove(NavMeshSurface& s);
    void Add(NavObstacle& o);
    void Remove(NavObstacle& o);

    // One frame: bake if needed, then every agent steps and its object takes the result.
    void Tick(float dt);

private:
    NavSystem() = default;
    void Gather(NavMeshBuilder& builder) const;

    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavObstacle*> obstacles_;
    std::vector<std::pair<int, GeometrySource>> sources_;
    int nextSource_ = 1;
    bool dirty_ = false;
    bool baking_ = false;
    int bakes_ = 0;
    uint64_t generation_ = 0;
    std::string lastError_;
    static constexpr float kFocusPeriod = 0.25f;
    float focusClock_ = 0.0f;
};

}  // namespace platform
