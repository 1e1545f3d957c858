/*
 * Steers agents over a shared navmesh with a Detour crowd and adds what callers need on top:
 * stable ids, arrival, stop and resume, and a turning yaw. Each id maps to an Agent record holding
 * the slot index in the crowd plus the state kept here, such as destination, stopped and arrived.
 * SetDestination resolves a reachable goal and hands it to the crowd; Update then moves everyone,
 * decides who has arrived and turns the yaws. The queries read both the record and the crowd's
 * slot. When the crowd could not be created no agent can be added, so methods that look up an id
 * first need no separate check for it.
 */
#include "platform/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCrowd.h>
#include <spdlog/spdlog.h>

#include "platform/nav/NavMeshImpl.h"

namespace platform {
namespace {

constexpr float kArriveEpsilon = 0.05f;   // metres; the crowd's own approach is asymptotic
constexpr int kMaxCorners = 256;
// Seconds without headway after which an agent already close to its goal counts as arrived.
constexpr float kStallSeconds = 0.3f;

// fmod keeps the sign of its input, so a negative remainder is shifted up a turn: -30 becomes 330,
// and 730 becomes 10.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// Avoidance care by distance to the focus: the sampled velocity search is most of a crowd
// step, and nobody sees far animals brush past each other. Beyond the last band agents only
// keep apart (separation).
constexpr float kAvoidBandEnd[] = {40.0f, 120.0f};
// Equals the number of entries in kAvoidBandEnd, because BandAt returns that number once every
// band end is passed. Change the two together.
constexpr int kAvoidNone = 2;

// Builds the complete Detour parameter set each time, since updateAgentParameters replaces the
// whole set. A changed band therefore needs the agent's own params as well.
dtCrowdAgentParams ToDetour(const NavAgentParams& p, int band) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Both ranges grow with the radius but have a floor for small agents: radius 0.5 gives 6 and
    // 15 metres, while radius 0.05 gives 1 and 10.
    d.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
    d.pathOptimizationRange = std::max(p.radius * 30.0f, 10.0f);
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance) {
        d.updateFlags |= DT_CROWD_SEPARATION;
        if (band < kAvoidNone) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // Only avoidance sets 0 and 1 are tuned in the constructor, so band 2 is clamped to 1; its
    // avoidance flag is off, so the set is not used there.
    d.obstacleAvoidanceType = static_cast<unsigned char>(std::min(band, kAvoidNone - 1));
    d.queryFilterType = 0;
    return d;
}

// NaN and infinities take the fallback, while finite values are only raised to the minimum: a
// radius of NaN becomes 0.5, a radius of -1 becomes 0.01.
NavAgentParams Sanitized(NavAgentParams p) {
    auto fix = [](float v, float lo, float fallback) { return std::isfinite(v) ? std::max(v, lo) : fallback; };
    p.radius = fix(p.radius, 0.01f, 0.5f);
    p.height = fix(p.height, 0.01f, 2.0f);
    p.speed = fix(p.speed, 0.0f, 0.0f);
    p.acceleration = fix(p.acceleration, 0.0f, 0.0f);
    p.angularSpeed = fix(p.angularSpeed, 0.0f, 0.0f);
    p.stoppingDistance = fix(p.stoppingDistance, 0.0f, 0.0f);
    return p;
}

}  // namespace

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int maxAgents, float maxAgentRadius)
    : mesh_(std::move(mesh)), capacity_(std::max(maxAgents, 1)) {
    if (!mesh_) {
        spdlog::error("nav crowd: no navmesh given; agents cannot be added");
        return;
    }
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(std::max(maxAgents, 1), maxAgentRadius, mesh_->impl().mesh)) {
        spdlog::error("nav crowd: cannot initialise for {} agents", maxAgents);
        dtFreeCrowd(crowd_);
        // A null crowd_ marks the failure: AddAgent and Snap test it and refuse, and agents_ stays
        // empty.
        crowd_ = nullptr;
        return;
    }
    // Works on a copy of the crowd's own set 0, so fields not assigned here keep their defaults.
    // The same copy is then edited for set 1, which inherits velBias.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    // The middle band: one coarse ring, no refinement.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 1;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(1, &avoid);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

// Finds the nearest navmesh point within extents_ of p. The search can succeed without finding a
// polygon, so a zero ref also counts as failure; ref and out are written only on success.
bool NavCrowd::Snap(const glm::vec3& p, uint64_t& ref, glm::vec3& out) const {
    if (!crowd_ || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    dtPolyRef poly = 0;
    float nearest[3];
    if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(&p.x, &extents_.x, crowd_->getFilter(0), &poly,
                                                                  nearest)) ||
        poly == 0)
        return false;
    ref = poly;
    out = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// Returns the crowd slot, or -1 when there is no navmesh nearby or no free slot. The band is set
// before the parameters are built, because they depend on it.
int NavCrowd::AddToCrowd(const glm::vec3& position, Agent& agent) {
    uint64_t ref = 0;
    glm::vec3 snapped;
    if (!Snap(position, ref, snapped)) return -1;
    agent.band = BandAt(snapped);
    const dtCrowdAgentParams dp = ToDetour(agent.params, agent.band);
    return crowd_->addAgent(&snapped.x, &dp);
}

// Compares squared horizontal distances, so height does not matter: 50 metres away is 2500, above
// 1600 but below 14400, which is band 1. Until a focus is set, everyone gets the full care of band
// 0.
int NavCrowd::BandAt(const glm::vec3& p) const {
    if (!hasFocus_) return 0;
    const glm::vec3 d = p - focus_;
    const float d2 = d.x * d.x + d.z * d.z;
    int band = 0;
    for (float end : kAvoidBandEnd) {
        if (d2 <= end * end) return band;
        ++band;
    }
    return band;
}

// Bands are refreshed here, not in Update, so an agent that walks over a band edge keeps its old
// band until the next call. Only agents whose band changed are sent to the crowd.
void NavCrowd::SetAvoidanceFocus(const glm::vec3& focus) {
    if (!crowd_ || !std::isfinite(focus.x) || !std::isfinite(focus.z)) return;
    hasFocus_ = true;
    focus_ = focus;
    for (auto& [id, a] : agents_) {
        const dtCrowdAgent* ag = crowd_->getAgent(a.index);
        const int band = BandAt(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
        if (band == a.band) continue;
        a.band = band;
        const dtCrowdAgentParams dp = ToDetour(a.params, band);
        crowd_->updateAgentParameters(a.index, &dp);
    }
}

int NavCrowd::AvoidanceBand(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->band : -1;
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (!crowd_) return kNoNavAgent;
    if (agentCount() >= capacity_) {
        // An animal without an agent would stand still: the capacity is too small for the level.
        spdlog::error("nav crowd: full ({} agents); the agent at ({:.1f}, {:.1f}, {:.1f}) is not placed", capacity_,
                      position.x, position.y, position.z);
        return kNoNavAgent;
    }
    Agent agent;
    agent.params = Sanitized(params);
    agent.index = AddToCrowd(position, agent);
    if (agent.index < 0) {
        spdlog::warn("nav crowd: cannot place an agent at ({:.1f}, {:.1f}, {:.1f}): no navmesh nearby",
                     position.x, position.y, position.z);
        return kNoNavAgent;
    }
    // Ids count up and are separate from slot indices, which the crowd reuses after a removal and
    // which Warp replaces.
    const NavAgentId id = nextId_++;
    agents_.emplace(id, agent);
    return id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    crowd_->removeAgent(a->index);
    agents_.erase(id);
}

bool NavCrowd::HasAgent(NavAgentId id) const { return Find(id) != nullptr; }

NavAgentParams NavCrowd::Params(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->params : NavAgentParams{};
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = Find(id);
    if (!a) return;
    a->params = Sanitized(params);
    const dtCrowdAgentParams dp = ToDetour(a->params, a->band);
    crowd_->updateAgentParameters(a->index, &dp);
}

// Clears the arrival tracking with every new request; a leftover closest distance from an earlier
// goal would make the new walk look stalled.
void NavCrowd::RequestMove(Agent& a) {
    a.arrived = false;
    a.closest = std::numeric_limits<float>::max();
    a.stalled = 0.0f;
    crowd_->requestMoveTarget(a.index, static_cast<dtPolyRef>(a.destinationRef), &a.destination.x);
}

// Moves the goal to the nearest point reachable from the agent's current polygon and marks it
// partial when that is not the exact target. On failure the previous destination stays in force. A
// stopped agent only stores the goal, and Resume requests it.
bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& target) {
    Agent* a = Find(id);
    if (!a || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    const dtPolyRef from = crowd_->getAgent(a->index)->corridor.getFirstPoly();
    NavMesh::Impl& nav = mesh_->impl();
    std::optional<NavMesh::Impl::Point> goal;
    {
        // The lock covers the lookup on the shared mesh; the crowd's searches go through its own
        // query object.
        std::lock_guard lock(nav.queryMutex);
        goal = nav.NearestReachable(from, target, extents_);
    }
    if (!goal) return false;
    a->hasDestination = true;
    a->destinationRef = goal->ref;
    a->destination = goal->pos;
    a->partial = !goal->exact;
    a->arrived = false;
    if (!a->stopped) RequestMove(*a);
    return true;
}

// Drops the goal but leaves the stopped flag as it is.
void NavCrowd::ResetPath(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    a->hasDestination = false;
    a->arrived = false;
    crowd_->resetMoveTarget(a->index);
}

void NavCrowd::Stop(NavAgentId id) {
    Agent* a = Find(id);
    if (!a || a->stopped) return;
    a->stopped = true;
    // A zero velocity request brakes at the agent's acceleration and then holds.
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(a->index, zero);
}

// Requests the stored goal again, including one set while stopped. With nothing left to walk to,
// the reset removes the zero velocity request made by Stop.
void NavCrowd::Resume(NavAgentId id) {
    Agent* a = Find(id);
    if (!a || !a->stopped) return;
    a->stopped = false;
    if (a->hasDestination && !a->arrived)
        RequestMove(*a);
    else
        crowd_->resetMoveTarget(a->index);
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->stopped;
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Agent* a = Find(id);
    if (!a) return false;
    uint64_t ref = 0;
    glm::vec3 snapped;
    // Checked before the old slot is given up, so a warp to a place off the mesh leaves the agent
    // where it was.
    if (!Snap(position, ref, snapped)) return false;
    // dtCrowd has no teleport; a fresh slot resets corridor, boundary and velocity together.
    crowd_->removeAgent(a->index);
    // The old slot is already free, so this works in a full crowd too. Id, yaw, params and the
    // stopped flag survive because they live in the record; the band is worked out anew.
    a->index = AddToCrowd(snapped, *a);
    a->hasDestination = false;
    a->arrived = false;
    if (a->index < 0) {
        spdlog::error("nav crowd: warp lost agent {}", id);
        agents_.erase(id);
        return false;
    }
    // The new slot knows nothing of the earlier stop, so the request is repeated.
    if (a->stopped) {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        crowd_->requestMoveVelocity(a->index, zero);
    }
    return true;
}

// Sums the straight segments between the corners of the agent's corridor, starting at its
// position. With an empty corridor it falls back to the straight distance to the destination.
float NavCrowd::PathDistance(const Agent& a) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.index);
    const dtPathCorridor& corridor = ag->corridor;
    if (corridor.getPathCount() == 0) return glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), a.destination);
    float corners[kMaxCorners * 3];
    int count = 0;
    crowd_->getNavMeshQuery()->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                                kMaxCorners);
    float total = 0.0f;
    glm::vec3 prev(ag->npos[0], ag->npos[1], ag->npos[2]);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        total += glm::distance(prev, c);
        prev = c;
    }
    return total;
}

// The crowd moves first, so arrival and yaw are judged on this step's positions and velocities.
// The negated test also rejects a NaN dt.
void NavCrowd::Update(float dt) {
    if (!crowd_ || !(dt > 0.0f)) return;
    crowd_->update(dt, nullptr);

    for (auto& [id, a] : agents_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(a.index);
        // A replan keeps walking the old corridor, so it counts as having a path.
        const bool walking = ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                             (ag->targetReplan && ag->corridor.getPathCount() > 0);
        if (a.hasDestination && !a.stopped && !a.arrived && walking) {
            const float threshold = std::max(a.params.stoppingDistance, kArriveEpsilon);
            const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
            // Straight distance is a lower bound of the path; skip the path walk while far.
            if (glm::distance(pos, a.destination) <= threshold + a.params.radius) {
                const float left = PathDistance(a);
                // A goal on the mesh edge can sit closer to a wall than the agent's radius
                // allows; stop once the agent makes no more headway.
                if (left < a.closest - 0.01f) {
                    // Moves only on a gain of more than a centimetre, so slow progress adds up
                    // over several steps until it counts as headway.
                    a.closest = left;
                    a.stalled = 0.0f;
                } else {
                    a.stalled += dt;
                }
                // With stopping distance 0 and radius 0.5, the threshold is 0.05. An agent held at
                // 0.4 is within 0.55, so at steps of 0.125 seconds it arrives on the third step
                // without headway, at 0.375 seconds.
                if (left <= threshold || (left <= threshold + a.params.radius && a.stalled > kStallSeconds)) {
                    a.arrived = true;
                    crowd_->resetMoveTarget(a.index);
                    // Clears the velocities too, so the agent halts at once instead of braking
                    // past the goal, and the yaw below stays put.
                    for (float* v : {ag->vel, ag->dvel, ag->nvel}) v[0] = v[1] = v[2] = 0.0f;
                }
            }
        }

        const glm::vec2 flat(ag->vel[0], ag->vel[2]);
        // Below this speed the direction is mostly noise, so the agent keeps its yaw.
        if (glm::length(flat) > 0.05f) {
            const float want = glm::degrees(std::atan2(flat.x, flat.y));
            // Gives the shorter way round, from -180 to 180: yaw 350 and want 10 make -160,
            // wrapped to 200, so the turn is +20. At 120 degrees per second and 0.05 seconds the
            // step is 6, and yaw becomes 356.
            float delta = WrapDegrees(want - a.yaw + 180.0f) - 180.0f;
            const float step = a.params.angularSpeed * dt;
            delta = std::clamp(delta, -step, step);
            a.yaw = WrapDegrees(a.yaw + delta);
        }
    }
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    const float* p = crowd_->getAgent(a->index)->npos;
    return glm::vec3(p[0], p[1], p[2]);
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a) return glm::vec3(0.0f);
    const float* v = crowd_->getAgent(a->index)->vel;
    return glm::vec3(v[0], v[1], v[2]);
}

// Without a destination this is the agent's own position, or the origin for an unknown id.
glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination ? a->destination : Position(id);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->hasDestination || a->arrived) return false;
    if (a->stopped) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a->index);
    return ag->targetReplan || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Infinity while the path is pending keeps a caller's "close enough" test from passing before the
// route is known. An unknown id or no destination gives 0, so check HasDestination first.
float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->hasDestination) return 0.0f;
    if (a->arrived) return glm::distance(Position(id), a->destination);
    if (PathPending(id)) return std::numeric_limits<float>::infinity();
    return PathDistance(*a);
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->hasDestination) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = crowd_->getAgent(a->index);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    // Arrival has reset the crowd's target, so only the flag stored by SetDestination decides
    // here.
    if (a->arrived) return a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return a->partial || ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool NavCrowd::ReachedDestination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination && a->arrived;
}

float NavCrowd::Yaw(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->yaw : 0.0f;
}

void NavCrowd::SetYaw(NavAgentId id, float degrees) {
    if (Agent* a = Find(id)) a->yaw = WrapDegrees(degrees);
}

// Yaw 0 faces +z and 90 faces +x, matching the atan2(x, z) in Update.
glm::quat NavCrowd::Rotation(NavAgentId id) const {
    return glm::angleAxis(glm::radians(Yaw(id)), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace platform
