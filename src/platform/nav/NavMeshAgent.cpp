#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavSystem.h"

namespace platform {

namespace {

// How far from the mesh an agent may stand and still be put on it (the crowd's own search box).
const glm::vec3 kPlaceExtents{8.0f, 16.0f, 8.0f};
// Farther than this between frames and the object was moved by someone else.
constexpr float kMovedEpsilon = 1e-3f;

// Exact comparison is enough, since both sides come from Params(). A field added to NavAgentParams
// must be added here too, or changing it alone will not reach the crowd.
bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
           a.acceleration == b.acceleration && a.angularSpeed == b.angularSpeed &&
           a.stoppingDistance == b.stoppingDistance && a.avoidance == b.avoidance;
}

}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("isStopped", &NavMeshAgent::isStopped)
        .method("ResetPath", &NavMeshAgent::ResetPath);
}

// The public fields can hold any value, so they are brought into range here: a radius of 0 becomes
// 0.01 and a negative speed becomes 0. The fields themselves stay unchanged.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = std::clamp(radius, 0.01f, NavSystem::kMaxAgentRadius);
    p.height = std::max(height, 0.01f);
    p.speed = std::max(speed, 0.0f);
    p.acceleration = std::max(acceleration, 0.0f);
    p.angularSpeed = std::max(angularSpeed, 0.0f);
    p.stoppingDistance = std::max(stoppingDistance, 0.0f);
    p.avoidance = obstacleAvoidance;
    return p;
}

NavCrowd* NavMeshAgent::crowd() const {
    // Asked many times a frame per agent: no lock (two atomic counts each time). The system lives
    // on the main thread with its engine, so one that has not expired is there.
    if (id_ == kNoNavAgent || system_.expired()) return nullptr;
    NavSystem* sys = systemPtr_;
    if (generation_ != sys->generation()) return nullptr;
    return sys->currentCrowd();
}

// sys->crowd() comes first because it may bake; the generation is compared only after that. On
// success id_ and generation_ name a live agent, and crowd() can be used.
bool NavMeshAgent::Placed() {
    auto sys = system_.lock();
    if (!sys) return false;
    NavCrowd* c = sys->crowd();  // bakes first when the mesh is out of date
    if (!c) return false;
    if (id_ != kNoNavAgent && generation_ == sys->generation()) return true;
    // A failure is remembered for this generation, so a misplaced agent does not search and warn
    // again every frame.
    if (placeFailed_ && generation_ == sys->generation()) return false;
    generation_ = sys->generation();
    id_ = kNoNavAgent;
    const glm::vec3 p = transform()->position();
    if (!sys->mesh()->NearestPoint(p, kPlaceExtents)) {
        placeFailed_ = true;
        spdlog::warn(
            "{}: NavMeshAgent at ({:.1f}, {:.1f}, {:.1f}) is not near the navmesh; it waits for a Warp or "
            "a new bake",
            name(), p.x, p.y, p.z);
        return false;
    }
    applied_ = Params();
    id_ = c->AddAgent(p, applied_);
    if (id_ == kNoNavAgent) {
        placeFailed_ = true;
        return false;
    }
    placeFailed_ = false;
    c->SetYaw(id_, EulerAngles(transform()->rotation()).y);
    // A target set before placement, or kept from an earlier crowd, is sent now. One that the
    // crowd refuses is dropped.
    if (hasTarget_ && !c->SetDestination(id_, target_)) hasTarget_ = false;
    if (isStopped) c->Stop(id_);
    appliedStopped_ = isStopped;
    written_ = c->Position(id_);
    if (updatePosition) transform()->SetPosition(written_);
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (system_.expired()) {
        spdlog::warn("{}: NavMeshAgent.SetDestination ignored: the agent is disabled", name());
        return false;
    }
    // Stored before Placed(), so the target survives when placement fails and is sent by a later
    // placement. The result is still false in that case.
    target_ = target;
    hasTarget_ = true;
    if (!Placed()) return false;
    if (!crowd()->SetDestination(id_, target)) hasTarget_ = false;
    return hasTarget_;
}

void NavMeshAgent::ResetPath() {
    hasTarget_ = false;
    if (NavCrowd* c = crowd()) c->ResetPath(id_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (system_.expired()) {
        spdlog::warn("{}: NavMeshAgent.Warp ignored: the agent is disabled", name());
        return false;
    }
    // Cleared before Placed(), which would otherwise send the new agent off to the old target.
    hasTarget_ = false;
    if (!Placed()) {
        // Off the mesh so far: try again from the new place.
        transform()->SetPosition(position);
        // Without this reset, Placed() would return false at once for the same generation.
        placeFailed_ = false;
        return Placed();
    }
    NavCrowd* c = crowd();
    if (!c->Warp(id_, position)) return false;
    written_ = c->Position(id_);
    if (updatePosition) transform()->SetPosition(written_);
    return true;
}

// Falls back step by step: the crowd's snapped point, the requested target, the object's own
// position, and zero when there is no object.
glm::vec3 NavMeshAgent::destination() const {
    if (NavCrowd* c = crowd(); c && c->HasDestination(id_)) return c->Destination(id_);
    return hasTarget_ ? target_ : (gameObject() ? transform()->position() : glm::vec3(0.0f));
}

glm::vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->Velocity(id_) : glm::vec3(0.0f);
}

// An unplaced agent with a waiting target reports infinity, so a caller that tests for a small
// distance does not take it as arrived.
float NavMeshAgent::remainingDistance() const {
    if (NavCrowd* c = crowd()) return c->RemainingDistance(id_);
    return hasTarget_ ? std::numeric_limits<float>::infinity() : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && c->HasDestination(id_) && !c->PathPending(id_);
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c ? c->PathPending(id_) : hasTarget_;
}

NavPathStatus NavMeshAgent::pathStatus() const {
    NavCrowd* c = crowd();
    return c ? c->PathStatus(id_) : NavPathStatus::Invalid;
}

bool NavMeshAgent::isOnNavMesh() const {
    return crowd() != nullptr;
}

bool NavMeshAgent::reachedDestination() const {
    NavCrowd* c = crowd();
    return c && c->HasDestination(id_) && c->ReachedDestination(id_);
}

void NavMeshAgent::BeforeStep(NavSystem& sys) {
    if (!Placed()) return;
    NavCrowd* c = sys.currentCrowd();
    if (updatePosition) {
        const glm::vec3 p = transform()->position();
        // Only a move across the ground counts: game code may set the height the object stands at
        // (the exact terrain under the mesh's approximation of it) without losing the path.
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(written_.x, written_.z)) > kMovedEpsilon) {
            // Put somewhere by game code: follow it, and keep walking to the same place.
            if (c->Warp(id_, p)) {
                // Read back because Warp snaps to the mesh. Storing the object's own position
                // would make the next frame look like another move. Warp also clears the path, so
                // the target is sent again.
                written_ = c->Position(id_);
                if (hasTarget_ && !c->SetDestination(id_, target_)) hasTarget_ = false;
                if (isStopped) c->Stop(id_);
            }
        }
    }
    if (NavAgentParams p = Params(); !SameParams(p, applied_)) {
        c->SetParams(id_, p);
        applied_ = p;
    }
    // Stop and Resume are sent on a change of the flag, not each frame.
    if (isStopped != appliedStopped_) {
        if (isStopped)
            c->Stop(id_);
        else
            c->Resume(id_);
        appliedStopped_ = isStopped;
    }
}

void NavMeshAgent::AfterStep(NavSystem& sys) {
    NavCrowd* c = crowd();
    if (!c) return;
    // An agent standing still is not moved again: what follows it (its zones' physics) then
    // has nothing to do.
    Transform* t = transform();
    if (updatePosition) {
        written_ = c->Position(id_);
        if (written_ != t->position()) t->SetPosition(written_);
    }
    if (updateRotation) {
        const glm::quat q = c->Rotation(id_);
        if (q != t->rotation()) t->SetRotation(q);
    }
}

// The target is kept on purpose: the next Placed() sends it to the new crowd.
void NavMeshAgent::ForgetPlacement() {
    id_ = kNoNavAgent;
    placeFailed_ = false;
}

void NavMeshAgent::OnEnable() {
    auto sys = NavSystem::CurrentShared();
    sys->Add(*this);
    system_ = sys;
    systemPtr_ = sys.get();
    id_ = kNoNavAgent;
    placeFailed_ = false;
    written_ = transform()->position();
}

void NavMeshAgent::Unregister() {
    if (auto sys = system_.lock()) {
        if (NavCrowd* c = crowd()) c->RemoveAgent(id_);
        sys->Remove(*this);
    }
    system_.reset();
    systemPtr_ = nullptr;
    id_ = kNoNavAgent;
}

void NavMeshAgent::OnDisable() {
    Unregister();
    hasTarget_ = false;
}

void NavMeshAgent::OnDestroy() {
    Unregister();
}

NavMeshAgent::~NavMeshAgent() {
    Unregister();
}

}  // namespace platform
