/*
 * Keeps one navmesh and one crowd per running engine and rebuilds both after geometry changes.
 * Surfaces, static obstacles and sources set a shared dirty flag as they come and go; queries, the
 * frame tick and the engine hooks test that flag and bake on demand. A bake gathers the registered
 * geometry into a fresh builder, then replaces mesh and crowd together. The component lists hold
 * raw pointers, so a component must be removed before it is destroyed.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavObstacle.h"

namespace platform {

namespace {

struct CurrentSystem {
    Engine* engine = nullptr;
    std::weak_ptr<NavSystem> system;
    std::shared_ptr<NavSystem> detached;  // used while no world runs
};

// The cached system is held weakly, so this static never keeps a finished world's navigation
// alive.
CurrentSystem& Slot() {
    static CurrentSystem s;
    return s;
}

}  // namespace

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->ForgetPlacement();
}

std::shared_ptr<NavSystem> NavSystem::CurrentShared() {
    CurrentSystem& slot = Slot();
    Engine* engine = Engine::Current();
    if (!engine) {
        // Plain new, because the private constructor is out of reach of std::make_shared. What
        // registers here stays here; it is not carried over to a world's system.
        if (!slot.detached) slot.detached.reset(new NavSystem());
        return slot.detached;
    }
    // The address alone is not enough: a new engine may reuse a freed one's address, and then the
    // expired weak pointer forces a fresh system.
    if (slot.engine == engine)
        if (auto sys = slot.system.lock()) return sys;
    // The world's hooks own the system, so it goes when the world goes.
    std::shared_ptr<NavSystem> sys(new NavSystem());
    engine->hooks.animation.push_back([sys](float dt) { sys->Tick(dt); });
    engine->hooks.endOfFrame.push_back([sys] {
        if (sys->dirty()) sys->Bake();
    });
    // A loaded scene's mesh is baked with the load, not in its first frame of play.
    engine->hooks.sceneLoaded.push_back([sys] {
        if (sys->dirty()) sys->Bake();
    });
    slot.engine = engine;
    slot.system = sys;
    return sys;
}

NavSystem& NavSystem::Current() {
    return *CurrentShared();
}

int NavSystem::AddSource(GeometrySource source) {
    const int id = nextSource_++;
    sources_.emplace_back(id, std::move(source));
    dirty_ = true;
    return id;
}

void NavSystem::RemoveSource(int id) {
    // Ids are not reused, so removing an unknown or already removed id erases nothing and causes
    // no bake.
    auto n = std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
    if (n) dirty_ = true;
}

void NavSystem::Gather(NavMeshBuilder& builder) const {
    bool terrainUsed = false;
    for (const NavMeshSurface* s : surfaces_) {
        // The builder has one height grid, so the first surface with heights gets it. With a flat
        // surface, then A and B with heights, the flags are false, true, false.
        const bool asTerrain = !terrainUsed && s->hasHeights();
        s->AddTo(builder, asTerrain);
        terrainUsed = terrainUsed || asTerrain;
    }
    for (const NavObstacle* o : obstacles_)
        if (o->isStatic) o->AddTo(builder);
    for (const auto& [id, source] : sources_) source(builder);
}

bool NavSystem::Bake() {
    if (baking_) return false;
    baking_ = true;
    // Cleared before gathering, so a change marked by a source during the bake survives and
    // triggers another one.
    dirty_ = false;
    lastError_.clear();
    // Agents let go of their places while the old crowd still exists.
    for (NavMeshAgent* a : agents_) a->ForgetPlacement();
    crowd_.reset();
    mesh_.reset();
    ++generation_;
    ++bakes_;

    bool ok = false;
    // Obstacles alone only block, so they do not count. After a failure the mesh stays null and
    // the flag clear, so nothing retries until geometry is marked again.
    if (surfaces_.empty() && sources_.empty()) {
        lastError_ = "nothing to bake: no NavMeshSurface and no geometry source";
    } else {
        NavMeshBuilder builder(settings);
        Gather(builder);
        NavBakeResult result = builder.Bake();
        if (result) {
            mesh_ = result.mesh;
            crowd_ = std::make_unique<NavCrowd>(mesh_, NavCrowd::kCapacity, kMaxAgentRadius);
            focusClock_ = 0.0f;   // the new crowd takes the focus before its first step
            spdlog::debug("navmesh baked: {} polygons in {:.1f} ms", result.polygons, result.milliseconds);
            ok = true;
        } else {
            lastError_ = result.error;
        }
    }
    baking_ = false;
    return ok;
}

std::shared_ptr<const NavMesh> NavSystem::mesh() {
    if (dirty_) Bake();
    return mesh_;
}

NavCrowd* NavSystem::crowd() {
    if (dirty_) Bake();
    return crowd_.get();
}

std::optional<glm::vec3> NavSystem::SamplePosition(const glm::vec3& p, float maxDistance) {
    auto m = mesh();
    if (!m) return std::nullopt;
    auto hit = m->NearestPoint(p, glm::vec3(maxDistance));
    // The extent applies per axis: with maxDistance 2, a point 2 away on all three axes is about
    // 3.46 away and is rejected.
    if (hit && glm::distance(*hit, p) > maxDistance) return std::nullopt;
    return hit;
}

NavPath NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    auto m = mesh();
    return m ? m->FindPath(from, to) : NavPath{};
}

std::optional<float> NavSystem::SampleHeight(const glm::vec3& p) {
    auto m = mesh();
    return m ? m->SampleHeight(p) : std::nullopt;
}

void NavSystem::Add(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavSystem::Remove(NavMeshAgent& a) {
    std::erase(agents_, &a);
}

void NavSystem::Add(NavMeshSurface& s) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &s) == surfaces_.end()) surfaces_.push_back(&s);
    dirty_ = true;
}

void NavSystem::Remove(NavMeshSurface& s) {
    if (std::erase(surfaces_, &s)) dirty_ = true;
}

void NavSystem::Add(NavObstacle& o) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end()) obstacles_.push_back(&o);
    if (o.isStatic) dirty_ = true;
}

void NavSystem::Remove(NavObstacle& o) {
    if (std::erase(obstacles_, &o) && o.isStatic) dirty_ = true;
}

void NavSystem::Tick(float dt) {
    // Without agents a stale mesh waits for a query or the end-of-frame hook.
    if (agents_.empty()) return;
    if (dirty_) Bake();
    if (!crowd_) return;
    // Copies: an agent's callbacks may not run here, but a bake from a query could reorder nothing.
    std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents) a->BeforeStep(*this);
    // Avoidance care follows the player a few times a second; bands need not track every step.
    focusClock_ -= dt;
    if (focusClock_ <= 0.0f) {
        // Restarts at the full period: with dt 0.1 the clock runs 0.15, 0.05, -0.05, so the focus
        // refreshes every third step.
        focusClock_ = kFocusPeriod;
        if (GameObject* focus = focusTag.empty() ? nullptr : GameObject::FindWithTag(focusTag))
            crowd_->SetAvoidanceFocus(focus->transform()->position());
    }
    // A zero step skips the crowd update, yet agents still get both calls around it.
    if (dt > 0.0f) crowd_->Update(dt);
    for (NavMeshAgent* a : agents) a->AfterStep(*this);
}

}  // namespace platform
