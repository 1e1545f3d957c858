#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGroup.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
// Weak: the engine's hooks own the scene, so it goes with its engine and a new engine
// (even at the same address) finds the entry expired.
std::unordered_map<Engine*, std::weak_ptr<PhysicsScene>>& Scenes() {
    static std::unordered_map<Engine*, std::weak_ptr<PhysicsScene>> map;
    return map;
}

template <class T>
void Erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

PhysicsScene::PhysicsScene(Engine* engine) {
    // Layer 10 starts out colliding with no layer, itself included. Rays can still hit its bodies,
    // because the ray filter looks at a body's layer and not at this matrix.
    for (int l = 0; l < kLayerCount; ++l) world_.SetLayerCollision(10, l, false);
}

PhysicsScene::~PhysicsScene() {
    // Movers point at the world and must go first.
    for (CharacterController* cc : controllers_) cc->DropMover();
}

std::shared_ptr<PhysicsScene> PhysicsScene::Current() {
    Engine* engine = Engine::Current();
    // For an engine not seen before, this inserts an empty weak pointer, which locks to null just
    // like an expired one.
    auto& entry = Scenes()[engine];
    if (auto s = entry.lock()) return s;
    auto scene = std::make_shared<PhysicsScene>(engine);
    entry = scene;
    if (engine) {
        engine->hooks.physicsStep.push_back([scene](float dt) { scene->Step(dt); });
        // Delivers what the step left in the world's event list, so it sits in the hook after the
        // step.
        engine->hooks.afterPhysicsStep.push_back([scene] { scene->DispatchEvents(); });
    } else {
        // No engine: keep it alive for the program (tools, odd tests).
        static std::shared_ptr<PhysicsScene> keep;
        keep = scene;
    }
    return scene;
}

uint64_t PhysicsScene::IdOf(const Object& o) {
    // Generation 3 with index 7 gives 0x300000007; FromId splits it the same way.
    return (static_cast<uint64_t>(o.handleGeneration()) << 32) | o.handleIndex();
}

Object* PhysicsScene::FromId(uint64_t id) {
    // Zero is the default user id and means no component.
    if (id == 0) return nullptr;
    return HandleTable::Lookup(static_cast<uint32_t>(id & 0xffffffffu), static_cast<uint32_t>(id >> 32));
}

void PhysicsScene::MarkDirty(Collider& c) {
    // The flag keeps a component from being queued twice; Flush itself does not reset it.
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.emplace_back(&c);
}

void PhysicsScene::MarkDirty(Rigidbody& rb) {
    if (rb.dirty_) return;
    rb.dirty_ = true;
    dirtyBodies_.emplace_back(&rb);
}

void PhysicsScene::MarkDirty(ColliderGroup& g) {
    if (g.dirty_) return;
    g.dirty_ = true;
    dirtyGroups_.emplace_back(&g);
}

void PhysicsScene::Flush() {
    if (flushing_) return;
    flushing_ = true;
    // Colliders first so that they know their body or group before those gather them.
    while (!dirtyColliders_.empty() || !dirtyGroups_.empty() || !dirtyBodies_.empty()) {
        auto cols = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        for (auto& c : cols)
            if (Collider* p = c.get()) p->Refresh();
        if (!dirtyColliders_.empty()) continue;
        auto groups = std::move(dirtyGroups_);
        dirtyGroups_.clear();
        for (auto& g : groups)
            if (ColliderGroup* p = g.get(); p && p->dirty_) p->Refresh();
        if (!dirtyColliders_.empty()) continue;
        auto rbs = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (auto& r : rbs)
            if (Rigidbody* p = r.get()) p->Refresh();
    }
    flushing_ = false;
}

void PhysicsScene::Track(Collider* c) {
    if (std::find(statics_.begin(), statics_.end(), c) == statics_.end()) statics_.push_back(c);
}
void PhysicsScene::Untrack(Collider* c) { Erase(statics_, c); }
void PhysicsScene::Track(Rigidbody* rb) {
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}
void PhysicsScene::Untrack(Rigidbody* rb) { Erase(bodies_, rb); }
void PhysicsScene::Track(CharacterController* cc) {
    if (std::find(controllers_.begin(), controllers_.end(), cc) == controllers_.end()) controllers_.push_back(cc);
}
void PhysicsScene::Untrack(CharacterController* cc) { Erase(controllers_, cc); }
void PhysicsScene::Track(ColliderGroup* g) {
    if (std::find(groups_.begin(), groups_.end(), g) == groups_.end()) groups_.push_back(g);
}
void PhysicsScene::Untrack(ColliderGroup* g) { Erase(groups_, g); }

void PhysicsScene::SyncTransforms() {
    Flush();
    // Bodies first: their colliders' riders read the result.
    for (Rigidbody* rb : bodies_)
        if (rb->body_) rb->PushSettings();
    // Nothing moved since the last sync: every body already stands where its transform is (the
    // groups' zones that wait for a ray still count down to their check).
    if (Transform::ChangeCount() == synced_) {
        for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->CountDown(world_);
        return;
    }
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        Transform* t = rb->transform();
        if (!t->hasChanged || rb->moved_) continue;
        if (rb->isKinematic) world_.MoveKinematic(rb->body_, t->position(), t->rotation());
        else world_.SetPose(rb->body_, t->position(), t->rotation());
        t->hasChanged = false;
    }
    SyncColliders(false);
    for (CharacterController* cc : controllers_) cc->SyncFromTransform();
    synced_ = Transform::ChangeCount();
}

void PhysicsScene::SyncColliders(bool ridersOnly) {
    // Flags are cleared after every collider has looked: two colliders may share a transform.
    read_.clear();
    for (Collider* c : statics_) {
        if (!c->body_) continue;
        const bool rider = c->attached_.get() != nullptr;
        if (ridersOnly && !rider) continue;
        Transform* t = c->transform();
        // A rider on its body's own object finds the flag already cleared, so riders compare poses.
        if (!t->hasChanged && !rider) continue;
        if (world_.Layer(c->body_) != c->gameObject()->layer()) world_.SetLayer(c->body_, c->gameObject()->layer());
        if (!rider) read_.push_back(t);
        const Pose p = c->WorldPose();
        // Re-posing a body refreshes its bounds in the broadphase: only do it for what moved.
        if (c->posed_ && p.position == c->lastPose_.position && p.rotation == c->lastPose_.rotation) continue;
        world_.SetPose(c->body_, p.position, p.rotation);
        c->lastPose_ = p;
        c->posed_ = true;
    }
    if (!ridersOnly) {
        // By index: a group that regroups may make or drop bodies, never groups.
        for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->Sync(world_, read_);
    }
    for (Transform* t : read_) t->hasChanged = false;
}

void PhysicsScene::SyncAfterStep() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        // A kinematic body is normally driven by its transform, so there is nothing to read back
        // unless moved_ was set.
        if (rb->isKinematic && !rb->moved_) continue;
        rb->moved_ = false;
        if (!rb->isKinematic && world_.IsSleeping(rb->body_)) continue;
        Pose p = world_.GetPose(rb->body_);
        Transform* t = rb->transform();
        t->SetPositionAndRotation(p.position, p.rotation);
        // Without this, the next sync would take the result for a move by game code and teleport
        // the body, waking it each time.
        t->hasChanged = false;
    }
    SyncColliders(true);
    // The poses just read back are in their bodies already.
    synced_ = Transform::ChangeCount();
}

void PhysicsScene::Step(float dt) {
    SyncTransforms();
    world_.Step(dt);
    SyncAfterStep();
}

namespace {
// Lists the components of both objects, visiting an object passed twice only once. They are held
// as Refs so that one destroyed by an earlier callback reads as null.
std::vector<Ref<Component>> Receivers(GameObject* a, GameObject* b) {
    std::vector<Ref<Component>> out;
    for (GameObject* go : {a, b}) {
        if (!go || (go == b && a == b && !out.empty())) continue;
        for (Component* c : go->GetComponents<Component>()) out.emplace_back(c);
    }
    return out;
}
}  // namespace

void PhysicsScene::DispatchEvents() {
    // A copy, since a callback that steps the world would clear the list under this loop.
    const std::vector<ContactEvent> events = world_.Events();
    for (const ContactEvent& e : events) {
        Ref<Collider> self(dynamic_cast<Collider*>(FromId(e.selfId)));
        Ref<Collider> other(dynamic_cast<Collider*>(FromId(e.otherId)));
        // An earlier callback may have destroyed either collider, in which case its id no longer
        // resolves.
        if (!self || !other) continue;
        Rigidbody* selfRb = self->attachedRigidbody();
        Rigidbody* otherRb = other->attachedRigidbody();
        if ((selfRb && !selfRb->detectCollisions) || (otherRb && !otherRb->detectCollisions)) continue;
        GameObject* selfGo = self->gameObject();
        GameObject* rbGo = selfRb ? selfRb->gameObject() : nullptr;
        auto receivers = Receivers(selfGo, rbGo == selfGo ? nullptr : rbGo);
        if (e.kind == ContactKind::TriggerEnter) {
            for (auto& r : receivers) {
                Component* c = r.get();
                // Looked up again for each receiver, as the previous one may have destroyed the
                // other collider.
                Collider* o = other.get();
                if (c && o) c->OnTriggerEnter(*o);
            }
        } else {
            for (auto& r : receivers) {
                Component* c = r.get();
                Collider* o = other.get();
                if (!c || !o) continue;
                Collision col;
                col.collider = o;
                col.rigidbody = o->attachedRigidbody();
                // A collider under a Rigidbody is reported as that body's object, otherwise as its
                // own.
                col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : o->gameObject();
                col.point = e.point;
                col.normal = e.normal;
                col.relativeVelocity = e.relativeVelocity;
                c->OnCollisionEnter(col);
            }
        }
    }
}

}  // namespace platform
