/*
 * Runs the game world: it owns the objects, calls component callbacks in a fixed order each frame,
 * and handles copying, removal, delayed calls and timed sequences. Tick turns clock readings into
 * a delta and Frame drives the rest from it. Added components enter one list per callback plus a
 * start queue, and their per-frame callbacks wait until Start has run. Destroy only marks;
 * ProcessRemovals frees late in the frame, while DestroyImmediate does both at once. Callbacks may
 * add or remove things while a list is being walked, so loops go by index and removed entries are
 * nulled first and erased later.
 */
#include "platform/core/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>

#include "platform/core/AsyncOperation.h"

namespace platform {

namespace {
// Slack in seconds for time comparisons, so rounding in summed deltas does not cost a whole frame:
// something due at 1.0 already counts as reached at 0.9999999995.
constexpr double kTimeEpsilon = 1e-9;
}

Engine::Engine() {
    if (current_) spdlog::warn("a second world was created; the newest one runs");
    current_ = this;
    Time::Reset();
}

// Coroutine frames are destroyed first, while the objects their locals may refer to still exist.
Engine::~Engine() {
    // Free everything without callbacks: the world is going away.
    for (auto& e : sequences_)
        if (e.handle) e.handle.destroy();
    sequences_.clear();
    // Every handle is released before objects_.clear() frees anything, so no handle names an
    // object that is already gone.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        for (auto& c : (*it)->components_) c->ReleaseHandle();
        (*it)->ReleaseHandle();
    }
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

// The first tick has no earlier reading and gives a delta of 0; after that, readings of 10.0 and
// 10.016 give 0.016. A clock that steps back gives 0, never a negative delta.
void Engine::Tick(Clock& clock) {
    double now = clock.Now();
    double r = lastClock_ ? now - *lastClock_ : 0.0;
    lastClock_ = now;
    Frame(std::max(0.0, r));
}

bool Engine::Runs(const Component* c) {
    return c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
}

void Engine::Frame(double realDelta) {
    Engine* previous = current_;
    current_ = this;

    // Done before any list is walked, since erasing entries during a walk would shift the ones
    // still to come.
    if (listsDirty_) CompactLists();

    // 1. Time.
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    // Only game time is capped and scaled. With a maximum of 0.1 and a scale of 0.5, a frame of
    // 0.3 s moves game time by 0.05 s, but unscaled and real time by the full 0.3 s.
    Time::deltaTime = static_cast<float>(std::min<double>(realDelta, Time::maximumDeltaTime) * Time::timeScale);
    Time::time += Time::deltaTime;
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    Time::frameCount += 1;

    // 2. Input.
    // Index loops: a subsystem may add its hook while the list runs.
    for (size_t i = 0; i < hooks.input.size(); ++i) hooks.input[i]();
    // 3. Start.
    RunStarts();
    // 4. Fixed steps.
    RunFixedSteps();
    // 5. Update.
    RunList(updateList_, &Component::Update);
    // 6. Delayed calls, then timed sequences.
    RunInvokes();
    RunSequences();
    // 7. Animation.
    for (size_t i = 0; i < hooks.animation.size(); ++i) hooks.animation[i](Time::deltaTime);
    // 8. LateUpdate.
    RunList(lateList_, &Component::LateUpdate);
    // 9. Rendering.
    for (size_t i = 0; i < hooks.render.size(); ++i) hooks.render[i]();
    // 10. Removals, then scene loads.
    ProcessRemovals();
    for (size_t i = 0; i < hooks.endOfFrame.size(); ++i) hooks.endOfFrame[i]();
    // The hooks above may mark more objects; this second pass removes those before the next frame
    // begins.
    ProcessRemovals();

    (void)previous;
    current_ = this;
}

// Drops the nulls that RemoveNow leaves behind. The order of the remaining entries is kept, so
// callbacks still run in the order the components were added. The start queue is not here because
// RunStarts compacts it itself.
void Engine::CompactLists() {
    auto isNull = [](Component* c) { return c == nullptr; };
    std::erase_if(updateList_, isNull);
    std::erase_if(fixedList_, isNull);
    std::erase_if(lateList_, isNull);
    std::erase_if(guiList_, isNull);
    std::erase_if(renderList_, isNull);
    listsDirty_ = false;
}

// Destroys the coroutine frame but leaves the entry in place with an empty handle, so indexes into
// sequences_ stay valid; RunSequences or RemoveNow erases it later. An empty handle means the
// sequence has already ended, so a second call does nothing.
void Engine::KillSequence(SequenceEntry& e) {
    if (!e.handle) return;
    if (e.handle == running_) {
        e.stopRequested = true;  // it is on the stack now; freed once it suspends
        return;
    }
    e.handle.destroy();
    e.handle = {};
}

void Engine::RunStarts() {
    // Objects created by a Start get theirs in the same pass, before any Update. Those still
    // waiting (hidden objects, often thousands) are kept in place, in order: no copy each frame.
    size_t kept = 0;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->started_) continue;
        if (c->enabled_ && c->gameObject_->activeInHierarchy_) {
            // Set before the call, so Runs already answers true for this component while its Start
            // is executing.
            c->started_ = true;
            c->Start();  // may append to the queue
        } else {
            // Waiting entries slide down over handled ones. If entries 0, 2 and 3 of five are
            // started and 1 and 4 wait, 1 moves to 0, 4 moves to 1, and the resize below leaves
            // two.
            if (kept != i) startQueue_[kept] = std::move(startQueue_[i]);
            ++kept;
        }
    }
    startQueue_.resize(kept);
}

// The count is taken up front, so a component added during the pass waits for the next one.
// Entries are tested right before their call, because an earlier callback in the same pass may
// have disabled, deactivated or nulled them.
void Engine::RunList(std::vector<Component*>& list, void (Component::*fn)()) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*fn)();
    }
}

// Cuts game time into equal steps and carries the rest over: with a step of 0.02 and a frame of
// 0.05, two steps run and 0.01 stays for the next frame. A fixedDeltaTime of 0 or less runs no
// step, which also keeps the loop from spinning forever.
void Engine::RunFixedSteps() {
    // This delta is already capped and scaled, so one long frame adds a limited amount and a time
    // scale of 0 adds nothing.
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    const double frameTime = Time::time;
    while (Time::fixedDeltaTime > 0.f && fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime) {
        // fixedDeltaTime may change inside the step (slow motion); this step keeps the length it began with.
        const float step = Time::fixedDeltaTime;
        fixedAccumulator_ -= step;
        Time::fixedTime += step;
        Time::inFixedTimeStep = true;
        // Inside a step deltaTime and time hold the step's own values; the frame's values return
        // after it, so Update sees the frame's delta again.
        Time::deltaTime = step;
        Time::time = Time::fixedTime;
        RunList(fixedList_, &Component::FixedUpdate);
        for (size_t i = 0; i < hooks.physicsStep.size(); ++i) hooks.physicsStep[i](step);
        for (size_t i = 0; i < hooks.afterPhysicsStep.size(); ++i) hooks.afterPhysicsStep[i]();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
        Time::time = frameTime;
    }
}

// ---- objects ------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, bool asTemplate) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->name_ = name;
    go->template_ = asTemplate;
    go->creationOrder_ = nextCreation_++;
    go->AcquireHandle();
    auto t = std::unique_ptr<Component>(new Transform());
    Transform* tr = static_cast<Transform*>(t.get());
    t->gameObject_ = go.get();
    t->type_ = &TypeOf<Transform>();
    t->AcquireHandle();
    go->transform_ = tr;
    // The transform goes in first, at index 0; Instantiate relies on this when it copies
    // components from index 1 on.
    go->components_.push_back(std::move(t));
    // A new root object is active in the hierarchy unless it is a template; Awake follows
    // when the caller activates it (Create does so at once).
    go->activeInHierarchy_ = false;
    // Stays valid when objects_ grows, because the vector moves its unique_ptrs and not the
    // objects they own.
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

void Engine::OnComponentAdded(Component& c) {
    if (c.gameObject_->template_) return;  // templates are only ever copied
    uint32_t cb = c.callbacks_;
    // A component enters only the lists its callback flags name, so the frame passes never visit
    // components without that callback.
    if (cb & kCallUpdate) updateList_.push_back(&c);
    if (cb & kCallFixedUpdate) fixedList_.push_back(&c);
    if (cb & kCallLateUpdate) lateList_.push_back(&c);
    if (cb & kCallOnGUI) guiList_.push_back(&c);
    if (cb & kCallOnWillRenderObject) renderList_.push_back(&c);
    startQueue_.emplace_back(&c);
    GameObject& go = *c.gameObject_;
    // On an object that is already awake, Awake and OnEnable happen right here. On one still being
    // built, Awaken makes both calls later.
    if (go.activeInHierarchy_ && go.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Tested only after Awake, which may have disabled or destroyed the component or
        // deactivated its object.
        if (c.enabled_ && go.activeInHierarchy_ && !c.destroyed_) CallOnEnable(c);
    }
}

// The flag makes OnEnable and OnDisable strictly alternate, however many paths lead here. It
// changes before the callback runs, so a toggle made inside the callback already sees the new
// state.
void Engine::CallOnEnable(Component& c) {
    if (c.onEnableCalled_) return;
    c.onEnableCalled_ = true;
    c.OnEnable();
}

// Does nothing for a component that never had OnEnable, so deactivation and removal can call it on
// every component they meet.
void Engine::CallOnDisable(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    c.OnDisable();
}

// On an inactive object, or before Awake, a change of enabled stays a stored value; Awaken reads
// it later.
void Engine::OnEnabledChanged(Component& c) {
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) CallOnEnable(c);
    else CallOnDisable(c);
}

void Engine::Awaken(GameObject& go) {
    // Set before the loop, so OnComponentAdded awakens a component added by an Awake at once. When
    // the loop then reaches that component, its own flags prevent a second Awake or OnEnable.
    go.awoken_ = true;
    // Index loop: Awake may add components to this object.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        // Refers to the component and not to its slot in the vector, so it survives Awake growing
        // components_.
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (!go.activeInHierarchy_) return;  // Awake deactivated its own object
        if (c.enabled_ && !c.destroyed_) CallOnEnable(c);
    }
}

// Brings activeInHierarchy_ up to date for the whole subtree first and runs callbacks afterwards,
// so each callback sees the final state of its relatives. Objects whose state does not change get
// no callbacks.
void Engine::ApplyActivation(GameObject& root) {
    // Collect the subtree first: callbacks may reparent or create objects.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{root.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        // Pushed in reverse so that they pop in order. A root with children A and B gives root, A,
        // everything below A, then B.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    std::vector<Ref<GameObject>> turnedOn, turnedOff;
    for (GameObject* go : subtree) {
        Transform* p = go->transform_->parent();
        // A parent comes before its children in subtree, so its flag has already been updated
        // here.
        bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
        bool now = !go->template_ && go->activeSelf_ && parentActive && !go->removalMarked_;
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).emplace_back(go);
    }
    for (auto& ref : turnedOff) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) CallOnDisable(*go->components_[i]);
        // Deactivation ends the object's sequences; it does not pause them, and turning the object
        // on again does not bring them back.
        StopCoroutines(*go);
    }
    for (auto& ref : turnedOn) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy_) continue;
        Awaken(*go);  // Awake for components that never had it, OnEnable for the enabled ones
    }
}

// Works in stages: objects and transforms, empty components, field values, placement, and only
// then callbacks. Awake therefore finds the whole copy built, filled and placed.
GameObject* Engine::Instantiate(const GameObject& original, std::optional<Vector3> position,
                                std::optional<Quaternion> rotation, Transform* parent, bool worldPositionStays) {
    FieldCopyContext ctx;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;

    // Build the copy's hierarchy and components first, so every reference can be remapped.
    std::function<GameObject*(const GameObject&, GameObject*)> build = [&](const GameObject& src, GameObject* dstParent) {
        GameObject* dst = CreateObject(src.name_);
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        ctx.remap[&src] = dst;
        ctx.remap[src.transform_] = dst->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = src.transform_->localPosition_;
        dt->localRotation_ = src.transform_->localRotation_;
        dt->localScale_ = src.transform_->localScale_;
        if (dstParent) {
            dt->parent_ = dstParent->transform_;
            dstParent->transform_->children_.push_back(dt);
        }
        pairs.emplace_back(&src, dst);
        for (Transform* child : src.transform_->children()) build(*child->gameObject(), dst);
        return dst;
    };
    GameObject* root = build(original, nullptr);
    root->name_ = original.name_ + "(Clone)";
    // Only the local pose was copied. An original at local (1,0,0) under a plain parent at
    // (10,0,0) stands at (11,0,0), but its copy would land at (1,0,0) without this.
    if (!parent) {
        // A copy without a parent starts where the original stands in the world.
        if (!position) position = original.transform_->position();
        if (!rotation) rotation = original.transform_->rotation();
    }

    std::vector<std::pair<const Component*, Component*>> comps;
    for (auto& [src, dst] : pairs) {
        // Starts at 1, because CreateObject has already made the transform at index 0.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component& sc = *src->components_[i];
            if (sc.destroyed_ || !sc.type_ || !sc.type_->create) {
                if (!sc.destroyed_)
                    spdlog::error("Instantiate: {} on \"{}\" cannot be copied (no registered type)",
                                  sc.type_ ? sc.type_->name : "a component", src->name_);
                continue;
            }
            std::unique_ptr<Component> dc = sc.type_->create();
            dc->gameObject_ = dst;
            dc->type_ = sc.type_;
            dc->callbacks_ = sc.type_->callbacks;
            dc->enabled_ = sc.enabled_;
            dc->AcquireHandle();
            // All components are entered before any field is copied, since a field may refer to a
            // component that comes later in the hierarchy.
            ctx.remap[&sc] = dc.get();
            comps.emplace_back(&sc, dc.get());
            dst->components_.push_back(std::move(dc));
        }
    }
    for (auto& pair : comps) {
        // Plain names, not a structured binding: clang 14 cannot capture those in a lambda.
        auto* sc = pair.first;
        auto* dc = pair.second;
        sc->type_->ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            f.copy(owner.self(const_cast<Component*>(sc)), owner.self(dc), ctx);
        });
    }

    Transform* rt = root->transform_;
    // The parent is set first, so a given position and rotation have the last word over whatever
    // SetParent does to the pose.
    if (parent) rt->SetParent(parent, worldPositionStays);
    if (position) rt->SetPosition(*position);
    if (rotation) rt->SetRotation(*rotation);
    // The copies are not awake yet, so this only fills the callback lists and the start queue.
    // ApplyActivation then wakes parents before children, or leaves the copy asleep under an
    // inactive parent.
    for (auto& [sc, dc] : comps) OnComponentAdded(*dc);
    ApplyActivation(*root);
    return root;
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform_->root();
    if (root != go->transform_) spdlog::warn("DontDestroyOnLoad on \"{}\": keeps its whole hierarchy", go->name_);
    // The flag goes on the root because RemoveSceneObjects looks at it only there.
    root->gameObject()->dontDestroy_ = true;
}

void Engine::Destroy(Object* target, float delay) {
    if (!target || !target->hasHandle()) return;
    if (delay > 0.f) {
        // The handle's index and generation are kept beside the pointer so that ProcessRemovals
        // can tell whether the target is already gone. The due time is in scaled game time: a
        // delay of 2 at time 10 falls due at 12, and not at all while time stands still.
        delayedRemovals_.push_back({target, target->handleIndex(), target->handleGeneration(), Time::time + delay});
        return;
    }
    // Only marks the target, which stays usable until ProcessRemovals runs its last callbacks and
    // frees it.
    if (auto* go = dynamic_cast<GameObject*>(target)) MarkForRemoval(*go);
    else if (auto* c = dynamic_cast<Component*>(target)) MarkForRemoval(*c);
}

// The flag keeps an object from being listed twice. Marking does not itself deactivate it, so its
// Update can still run in this frame.
void Engine::MarkForRemoval(GameObject& go) {
    if (go.removalMarked_) return;
    go.removalMarked_ = true;
    markedObjects_.push_back(&go);
}

void Engine::MarkForRemoval(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        spdlog::warn("a transform cannot be removed from \"{}\"", c.gameObject_->name_);
        return;
    }
    if (c.destroyed_) return;
    // Awaken and DispatchMessage skip the component from now on, while RunList still calls it
    // until it is removed.
    c.destroyed_ = true;
    markedComponents_.push_back(&c);
}

// Callbacks run and the memory is freed before this returns, so the caller must not use the target
// afterwards. A transform is left alone, as it goes only with its object.
void Engine::DestroyImmediate(Object* target) {
    if (!target || !target->hasHandle()) return;
    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->removalMarked_ = true;
        objs.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) return;
        c->destroyed_ = true;
        comps.push_back(c);
    }
    RemoveNow(objs, comps);
}

void Engine::RemoveSceneObjects() {
    // Marking roots is enough, since RemoveNow takes their children along. It does not change
    // objects_, so the loop can go on.
    for (auto& go : objects_)
        if (!go->transform_->parent() && !go->dontDestroy_) MarkForRemoval(*go);
    ProcessRemovals();
}

void Engine::ProcessRemovals() {
    // Delayed removals that fell due are marked now and leave with this frame.
    for (size_t i = 0; i < delayedRemovals_.size();) {
        auto& d = delayedRemovals_[i];
        // The target has already been removed some other way, so the entry is dropped without
        // touching the pointer.
        if (HandleTable::Lookup(d.index, d.generation) != d.target) {
            delayedRemovals_.erase(delayedRemovals_.begin() + i);
        } else if (d.due <= Time::time + kTimeEpsilon) {
            // Copied out first, because d refers to the slot being erased.
            Object* t = d.target;
            delayedRemovals_.erase(delayedRemovals_.begin() + i);
            Destroy(t, 0.f);
        } else {
            ++i;
        }
    }
    // OnDestroy may remove more; repeat until nothing is left.
    for (int round = 0; round < 64 && (!markedObjects_.empty() || !markedComponents_.empty()); ++round) {
        // Swapped into locals so that OnDestroy can fill the emptied lists for the next round.
        // After 64 rounds, whatever is still marked waits for the next call.
        std::vector<GameObject*> objs;
        std::vector<Component*> comps;
        objs.swap(markedObjects_);
        comps.swap(markedComponents_);
        RemoveNow(objs, comps);
    }
}

// Runs every OnDisable, then every OnDestroy, then the removal hooks, and frees memory only after
// that, so a callback can still reach the objects leaving with it.
void Engine::RemoveNow(std::vector<GameObject*>& roots, std::vector<Component*>& comps) {
    // Whole hierarchies leave together, children with their parents.
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        std::vector<Transform*> stack{r->transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* g = t->gameObject();
            g->removalMarked_ = true;
            all.push_back(g);
            for (Transform* ch : t->children()) stack.push_back(ch);
        }
    }
    // When a parent and its child are both marked, the child is collected twice and would get
    // OnDestroy twice. Sorting goes by address, so callbacks between objects follow no hierarchy
    // order.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());

    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i) CallOnDisable(*g->components_[i]);
    for (Component* c : comps) CallOnDisable(*c);
    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
    for (Component* c : comps)
        if (c->awoken_) c->OnDestroy();
    for (GameObject* g : all)
        for (auto& h : hooks.objectRemoved) h(*g);

    // Lists may be mid-iteration (DestroyImmediate from a callback): null the entries, compact later.
    for (GameObject* g : all)
        for (auto& c : g->components_) c->destroyed_ = true;
    auto nullOut = [](std::vector<Component*>& list) {
        for (auto& c : list)
            if (c && c->destroyed_) c = nullptr;
    };
    nullOut(updateList_);
    nullOut(fixedList_);
    nullOut(lateList_);
    nullOut(guiList_);
    nullOut(renderList_);
    listsDirty_ = true;

    // Components removed on their own.
    for (Component* c : comps) {
        GameObject* g = c->gameObject_;
        // Its whole object is leaving, so the loop below releases this component along with it.
        if (g->removalMarked_) continue;
        c->ReleaseHandle();
        auto& v = g->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                v.end());
    }
    // Objects: detach from surviving parents, drop handles, free.
    for (GameObject* g : all) {
        Transform* p = g->transform_->parent_;
        // Only a surviving parent needs its child list corrected; a leaving one is freed together
        // with its list.
        if (p && !p->gameObject()->removalMarked_) {
            auto& ch = p->children_;
            ch.erase(std::remove(ch.begin(), ch.end(), g->transform_), ch.end());
        }
        for (auto& c : g->components_) c->ReleaseHandle();
        g->ReleaseHandle();
    }
    // Both tests are needed: an object marked by one of the callbacks above still has its handle
    // and must stay until its own round.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->removalMarked_ && !g->hasHandle(); });
    // Sequences of removed objects end with them.
    for (auto& e : sequences_)
        if (!e.object || !e.owner) KillSequence(e);
    // Not while a sequence is running, because Resume uses its index into sequences_ again
    // afterwards.
    if (!running_) std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.handle; });
}

// ---- delayed calls ------------------------------------------------------------------------

void Engine::Invoke(Component& target, const std::string& method, double delay, double interval) {
    // The method is kept by name and looked up when it falls due. A negative delay counts as 0,
    // and an interval of 0 or less means a single call.
    invokes_.push_back({Ref<Component>(&target), method, Time::time + std::max(0.0, delay), interval, true});
}

void Engine::CancelInvoke(const Component& target, const std::string* method) {
    // Only clears alive, since RunInvokes may be walking the list; it erases dead entries at its
    // end. A null method cancels all calls on the target.
    for (auto& e : invokes_)
        if (e.alive && e.target.get() == &target && (!method || e.method == *method)) e.alive = false;
}

bool Engine::IsInvoking(const Component& target, const std::string& method) const {
    for (const auto& e : invokes_)
        if (e.alive && e.target.get() == &target && e.method == method) return true;
    return false;
}

size_t Engine::pendingInvokeCount() const {
    return std::count_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.alive && e.target; });
}

void Engine::RunInvokes() {
    // Calls scheduled from inside a call wait for the next frame, even with a delay of 0.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!invokes_[i].alive) continue;
        Component* c = invokes_[i].target.get();
        if (!c) {
            invokes_[i].alive = false;
            continue;
        }
        if (invokes_[i].due > Time::time + kTimeEpsilon) continue;
        std::string method = invokes_[i].method;
        // Counts from the old due time, so lateness does not add up: a call every 0.5 s, due at
        // 1.0 and run at 1.03, is next due at 1.5. It changes before the call, so the method can
        // cancel its own repeat.
        if (invokes_[i].interval > 0.0) invokes_[i].due += invokes_[i].interval;
        else invokes_[i].alive = false;
        const MethodInfo* m = c->type_ ? c->type_->FindMethod(method) : nullptr;
        if (!m || m->parameter != ArgKind::None) {
            spdlog::warn("Invoke: {} has no method \"{}\" without arguments", c->type_ ? c->type_->name : "component",
                         method);
            continue;
        }
        m->call(*c, Variant());  // may grow invokes_; index access stays valid
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.alive; });
}

// ---- timed sequences ----------------------------------------------------------------------

CoroutineId Engine::StartCoroutine(Component& owner, Coroutine seq) {
    // The engine owns the coroutine frame from here on, so the early return for an inactive object
    // has to destroy it.
    Coroutine::Handle h = seq.release();
    if (!h) return {};
    if (!owner.gameObject_->activeInHierarchy_) {
        spdlog::warn("a timed sequence cannot start on the inactive object \"{}\"", owner.gameObject_->name_);
        h.destroy();
        return {};
    }
    uint64_t id = nextSequence_++;
    // Entered before the first resume, so the sequence can already be found and stopped by code it
    // runs itself.
    sequences_.push_back({id, h, Ref<GameObject>(owner.gameObject_), Ref<Component>(&owner)});
    // Runs at once up to its first wait.
    h.promise().wait.startFrame = Time::frameCount;
    Resume(sequences_.size() - 1);
    return CoroutineId{id};
}

void Engine::StopCoroutine(CoroutineId id) {
    for (auto& e : sequences_)
        if (e.id == id.value) KillSequence(e);
}

void Engine::StopCoroutines(const Component& owner) {
    for (auto& e : sequences_)
        if (e.owner.get() == &owner) KillSequence(e);
}

void Engine::StopCoroutines(const GameObject& go) {
    for (auto& e : sequences_)
        if (e.object.get() == &go) KillSequence(e);
}

bool Engine::IsRunning(CoroutineId id) const {
    // A sequence that stopped itself counts as ended, although its frame lives on until it
    // suspends.
    for (const auto& e : sequences_)
        if (e.id == id.value && e.handle && !e.stopRequested) return true;
    return false;
}

size_t Engine::runningCoroutineCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(),
                         [](const SequenceEntry& e) { return e.handle && !e.stopRequested; });
}

// Runs one sequence to its next wait or its end, then frees it if it finished or was stopped
// meanwhile. running_ is saved and restored because resumes nest: a sequence that starts another
// runs it at once, inside itself.
void Engine::Resume(size_t index) {
    Coroutine::Handle h = sequences_[index].handle;
    Coroutine::Handle outer = running_;
    running_ = h;
    h.resume();  // may start sequences (appended, so use the index again) or stop this one
    running_ = outer;
    SequenceEntry& e = sequences_[index];
    if (e.handle && (e.stopRequested || h.done())) {
        h.destroy();
        e.handle = {};
    }
}

bool Engine::SequenceReady(const WaitState& w) {
    if (Time::frameCount <= w.startFrame) return false;  // a wait never ends in the frame it began
    switch (w.kind) {
        case WaitState::Kind::Frame: return true;
        case WaitState::Kind::Scaled: return Time::time + kTimeEpsilon >= w.due;
        case WaitState::Kind::Real: return Time::realtimeSinceStartup + kTimeEpsilon >= w.due;
        // An empty condition never holds, so such a wait lasts until the sequence is stopped.
        case WaitState::Kind::Condition: return w.condition && w.condition();
        case WaitState::Kind::Operation: return !w.operation || w.operation->isDone();
        // An id that is unknown or already ended counts as finished, so the waiting sequence goes
        // on.
        case WaitState::Kind::Sequence: return !Current()->IsRunning(w.sequence);
    }
    return true;
}

void Engine::RunSequences() {
    // Sequences started during this pass have already run up to their first wait, so they are
    // first checked in the next frame.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!sequences_[i].handle) continue;
        GameObject* go = sequences_[i].object.get();
        if (!go || !sequences_[i].owner || !go->activeInHierarchy_) {
            KillSequence(sequences_[i]);
            continue;
        }
        Coroutine::Handle h = sequences_[i].handle;
        if (!SequenceReady(h.promise().wait)) continue;
        // Drops the old condition and operation before resuming, so nothing they hold outlives the
        // wait, and the next co_await fills a fresh record.
        h.promise().wait = WaitState{};
        h.promise().wait.startFrame = Time::frameCount;
        Resume(i);
    }
    if (!running_) std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.handle; });
}

// ---- messages -----------------------------------------------------------------------------

void Engine::DispatchMessage(GameObject& target, const std::string& method, const Variant& value) {
    // Turns null if a called method removes the target at once; the loop then stops before reading
    // the target again.
    Ref<GameObject> keep(&target);
    for (size_t i = 0; keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->destroyed_ || !c->type_) continue;
        const MethodInfo* m = c->type_->FindMethod(method);
        if (!m) continue;
        // A method without a parameter takes the message whatever its value; otherwise kinds must fit.
        if (m->parameter != ArgKind::None && !value.FitsParameter(m->parameter)) continue;
        m->call(*c, value);
    }
}

// ---- free functions -----------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original) {
    // A null original gives null. These free functions act on the current engine, so one must
    // exist by then.
    if (!original) return nullptr;
    return Engine::Current()->Instantiate(*original, std::nullopt, std::nullopt, nullptr);
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    return Engine::Current()->Instantiate(*original, std::nullopt, std::nullopt, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    return Engine::Current()->Instantiate(*original, position, rotation, parent, true);
}
void Destroy(Object* target, float delay) { Engine::Current()->Destroy(target, delay); }
void DestroyImmediate(Object* target) { Engine::Current()->DestroyImmediate(target); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current()->DontDestroyOnLoad(go); }

}  // namespace platform
