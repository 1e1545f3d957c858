#pragma once
// Per-engine physics state: one PhysicsWorld plugged into the engine's physics hooks.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Engine;
class Object;
class Collider;
class Rigidbody;
class CharacterController;
class ColliderGroup;
class Transform;

class PhysicsScene {
public:
    explicit PhysicsScene(Engine* engine);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of Engine::Current(), made (and hooked into the engine) on first use.
    static std::shared_ptr<PhysicsScene> Current();

    PhysicsWorld& world() { return world_; }

    // Body user ids are the component's handle, so a stale id finds nothing.
    static uint64_t IdOf(const Object& o);
    static Object* FromId(uint64_t id);

    // Rebuilds of bodies are deferred until the next step or query.
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& rb);
    void MarkDirty(ColliderGroup& g);
    void Flush();
    // Pushes transforms moved by game code into their bodies (also done before every step).
    void SyncTransforms();

    void Step(float dt);
    void DispatchEvents();

    void Track(Collider* c);
    void Untrack(Collider* c);
    void Track(Rigidbody* rb);
    void Untrack(Rigidbody* rb);
    void Track(CharacterController* cc);
    void Untrack(CharacterController* cc);
    void Track(ColliderGroup* g);
    void Untrack(ColliderGroup* g);

private:
    void SyncColliders(bool ridersOnly);
    void SyncAfterStep();

    PhysicsWorld world_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<ColliderGroup>> dirtyGroups_;
    std::vector<Collider*> statics_;
    std::vector<Rigidbody*> bodies_;
    std::vector<CharacterController*> controllers_;
    std::vector<ColliderGroup*> groups_;
    std::vector<Transform*> read_;  // change flags looked at in this sync, cleared at its end
    bool flushing_ = false;
    uint64_t synced_ = ~uint64_t{0};   // Transform::ChangeCount() at the last full sync
};

}  // namespace platform
