/*
 * Keeps one body in the physics world in step with this component, its settings and the colliders
 * attached to it. Changes of structure mark things dirty, and the scene's flush leads to Refresh,
 * which destroys the old body and builds a new one. The velocity, force and move calls go through
 * Ready, which flushes pending work first, so they act on a current body or have no effect.
 * PushSettings covers the cheaper changes by comparing the public fields with applied_, the values
 * the body last received. scene_ is weak, so code that finds the scene gone simply leaves early.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {

Rigidbody::~Rigidbody() {
    if (auto s = scene_.lock()) {
        if (body_) s->world().DestroyBody(body_);
        s->Untrack(this);
    }
}

void Rigidbody::OnEnable() {
    live_ = true;
    auto s = PhysicsScene::Current();
    scene_ = s;
    // Only queued here: the body is built at the next flush, or sooner if a call such as AddForce
    // reaches Ready.
    s->MarkDirty(*this);
    MarkCollidersDirty();
}

void Rigidbody::OnDisable() {
    live_ = false;
    auto s = scene_.lock();
    if (!s) return;
    if (body_) s->world().DestroyBody(body_);
    // An empty handle makes Ready() answer false and keeps the destructor from destroying the body
    // twice. It also means that a later enable starts from zero velocity, since Refresh has no old
    // body to read.
    body_ = {};
    s->Untrack(this);
    // Colliders left behind become static bodies (or join a body further up).
    MarkCollidersDirty();
    // Flushed at once, so the colliders are not left waiting for the next step without a body.
    s->Flush();
}

// Live colliders are marked even when attached elsewhere, because switching this body on or off
// can change which body they belong to. Those still attached here are marked even when no longer
// live.
void Rigidbody::MarkCollidersDirty() {
    auto s = scene_.lock();
    if (!s) return;
    for (Collider* c : GetComponentsInChildren<Collider>(true))
        if (c->live_ || c->attached_.get() == this) s->MarkDirty(*c);
}

bool Rigidbody::Ready() {
    auto s = scene_.lock();
    if (!s) return false;
    // Even a plain getter can therefore trigger a rebuild. A true result is what lets callers use
    // scene_ and body_ without checks of their own.
    if (dirty_) s->Flush();
    return static_cast<bool>(body_) && s->world().IsValid(body_);
}

void Rigidbody::Refresh() {
    dirty_ = false;
    auto s = scene_.lock();
    if (!s) return;
    PhysicsWorld& w = s->world();
    glm::vec3 v(0.0f), av(0.0f);
    // The motion must be read before the old body is destroyed; it is handed to the new one below,
    // so adding a collider does not stop a moving object.
    if (body_) {
        v = w.Velocity(body_);
        av = w.AngularVelocity(body_);
        w.DestroyBody(body_);
        body_ = {};
    }
    if (!live_) {
        s->Untrack(this);
        return;
    }
    Transform* t = transform();
    const glm::vec3 pos = t->position();
    const glm::quat inv = glm::inverse(t->rotation());
    // Colliders on another layer (hit zones) and triggers beside solid colliders cannot share
    // the body's layer or trigger setting: they ride along as kinematic bodies of their own.
    std::vector<Collider*> members, riders;
    bool allTriggers = true;
    const int layer = gameObject()->layer();
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // attached_ has to be settled before this runs: a collider in the hierarchy that belongs
        // to another body is skipped.
        if (!c->live_ || c->attached_.get() != this) continue;
        c->DropStatic();
        if (c->gameObject()->layer() == layer) {
            members.push_back(c);
            // Only colliders on the body's own layer count. One solid collider among them turns
            // this false, and the triggers beside it then become riders.
            allTriggers = allTriggers && c->isTrigger;
        } else {
            riders.push_back(c);
        }
    }
    std::vector<CollisionShape::Child> children;
    for (Collider* c : members) {
        if (c->isTrigger && !allTriggers) {
            riders.push_back(c);
            continue;
        }
        // A mirrored object has a negative scale; the absolute value keeps the shape's dimensions
        // positive.
        auto shape = c->LocalShape(glm::abs(c->transform()->lossyScale()));
        if (!shape) continue;
        Pose p = c->WorldPose();
        CollisionShape::Child child;
        child.shape = std::move(*shape);
        // World offset turned into the body's frame. Scale is not divided out, because the shape
        // already includes it: an unrotated body at (10, 0, 0) with a collider at (12, 1, 0) gives
        // (2, 1, 0).
        child.position = inv * (p.position - pos);
        child.rotation = inv * p.rotation;
        child.userId = PhysicsScene::IdOf(*c);
        children.push_back(std::move(child));
    }
    for (Collider* c : riders) c->BuildOwn(BodyType::Kinematic);
    BodyDesc d;
    if (children.empty()) {
        // Nothing to touch: a small trigger still carries the motion.
        d.shape = CollisionShape::Sphere(0.01f);
        // Solid members whose LocalShape came back empty leave this false, and the tiny sphere
        // would then be solid.
        allTriggers = true;
    } else {
        d.shape = CollisionShape::Compound(std::move(children));
    }
    d.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = pos;
    d.rotation = t->rotation();
    d.userId = PhysicsScene::IdOf(*this);
    d.layer = gameObject()->layer();
    d.isTrigger = allTriggers || !detectCollisions;
    d.mass = mass;
    d.drag = drag;
    d.angularDrag = angularDrag;
    d.useGravity = useGravity;
    d.constraints = static_cast<uint32_t>(constraints);
    d.continuous = continuous;
    body_ = w.CreateBody(d);
    // Without a body nothing is tracked, and since dirty_ is already clear, Ready() does not try
    // again until the component is marked dirty once more.
    if (!body_) return;
    layer_ = d.layer;
    applied_ = {mass, drag, angularDrag, useGravity, isKinematic, detectCollisions, continuous, constraints};
    if (!isKinematic) {
        w.SetVelocity(body_, v);
        w.SetAngularVelocity(body_, av);
    }
    s->Track(this);
    // The body was just built from this pose, so the change counts as handled.
    t->hasChanged = false;
}

void Rigidbody::PushSettings() {
    auto s = scene_.lock();
    if (!s || !body_) return;
    PhysicsWorld& w = s->world();
    if (applied_.mass != mass) w.SetMass(body_, mass);
    if (applied_.drag != drag) w.SetDrag(body_, drag);
    if (applied_.angularDrag != angularDrag) w.SetAngularDrag(body_, angularDrag);
    if (applied_.useGravity != useGravity) w.SetUseGravity(body_, useGravity);
    if (applied_.constraints != constraints) w.SetConstraints(body_, static_cast<uint32_t>(constraints));
    if (applied_.continuous != continuous) w.SetContinuous(body_, continuous);
    if (applied_.isKinematic != isKinematic)
        w.SetType(body_, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    if (applied_.detectCollisions != detectCollisions) {
        s->MarkDirty(*this);  // the trigger setting depends on the colliders too
        // Leaves before applied_ is updated; the rebuild sends all settings and the layer anew and
        // records them itself.
        return;
    }
    applied_ = {mass, drag, angularDrag, useGravity, isKinematic, detectCollisions, continuous, constraints};
    if (layer_ != gameObject()->layer()) {
        layer_ = gameObject()->layer();
        w.SetLayer(body_, layer_);
    }
}

glm::vec3 Rigidbody::velocity() { return Ready() ? scene_.lock()->world().Velocity(body_) : glm::vec3(0.0f); }
void Rigidbody::SetVelocity(glm::vec3 v) {
    if (Ready()) scene_.lock()->world().SetVelocity(body_, v);
}
glm::vec3 Rigidbody::angularVelocity() {
    return Ready() ? scene_.lock()->world().AngularVelocity(body_) : glm::vec3(0.0f);
}
void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (Ready()) scene_.lock()->world().SetAngularVelocity(body_, w);
}
void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (Ready()) scene_.lock()->world().AddForce(body_, force, mode);
}
void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (Ready()) scene_.lock()->world().AddTorque(body_, torque, mode);
}
void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (Ready()) scene_.lock()->world().AddForceAtPosition(body_, force, worldPoint, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (!Ready()) return;
    PhysicsWorld& w = scene_.lock()->world();
    // The rotation comes from the body, not the transform, so only the position changes.
    glm::quat rot = w.GetPose(body_).rotation;
    if (isKinematic) {
        w.MoveKinematic(body_, position, rot);
        moved_ = true;
    } else {
        w.SetPose(body_, position, rot);
        transform()->SetPosition(position);
        // The transform was written to match the body, so this must not look like a move made from
        // outside.
        transform()->hasChanged = false;
    }
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!Ready()) return;
    PhysicsWorld& w = scene_.lock()->world();
    glm::vec3 pos = w.GetPose(body_).position;
    if (isKinematic) {
        w.MoveKinematic(body_, pos, rotation);
        moved_ = true;
    } else {
        w.SetPose(body_, pos, rotation);
        transform()->SetRotation(rotation);
        transform()->hasChanged = false;
    }
}

bool Rigidbody::IsSleeping() { return Ready() && scene_.lock()->world().IsSleeping(body_); }
void Rigidbody::WakeUp() {
    if (Ready()) scene_.lock()->world().WakeUp(body_);
}

}  // namespace platform
