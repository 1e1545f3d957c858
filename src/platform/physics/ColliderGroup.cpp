#include "platform/physics/ColliderGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {

namespace {
// The sphere that holds an animal's zones is this much wider than the zones were when it was
// made, so that a head swinging on its neck stays inside it.
constexpr float kReachScale = 1.25f;
constexpr float kReachSlack = 0.5f;
// The bounds are that much wider again and stay put until the object has gone that far from
// where they were set: a walking animal moves its broadphase entry every few seconds, not
// every frame.
constexpr float kBoundsSlack = 0.5f;
// A group that moves places its zones every this many syncs even when no ray came, so that a
// zone leaving the sphere widens it within a few frames; groups take turns.
constexpr int kCheckEvery = 8;
int nextCheck = 0;

float ReachOf(const CollisionShape& s) {
    switch (s.type()) {
        case CollisionShape::Type::Box: return 0.5f * glm::length(s.size());
        case CollisionShape::Type::Sphere: return s.radius();
        case CollisionShape::Type::Capsule: return 0.5f * std::max(s.height(), 2.0f * s.radius());
        default: return 0.f;
    }
}
}  // namespace

ColliderGroup::~ColliderGroup() {
    DropBodies();
    ReleaseMembers();
    if (auto s = scene_.lock()) s->Untrack(this);
}

void ColliderGroup::OnEnable() {
    live_ = true;
    checkIn_ = 1 + (nextCheck++ % kCheckEvery);
    auto s = PhysicsScene::Current();
    scene_ = s;
    s->Track(this);
    // Colliders already in the world below this object move in.
    for (Collider* c : GetComponentsInChildren<Collider>(true))
        if (c->live_) s->MarkDirty(*c);
}

void ColliderGroup::OnDisable() {
    live_ = false;
    DropBodies();
    ReleaseMembers();
    if (auto s = scene_.lock()) {
        s->Untrack(this);
        s->Flush();
    }
}

void ColliderGroup::ReleaseMembers() {
    auto s = scene_.lock();
    std::vector<Collider*> members = std::move(members_);
    members_.clear();
    for (Collider* c : members) {
        c->group_.reset();
        // Left behind: each builds a body of its own (or joins a group further up).
        if (s && c->live_) s->MarkDirty(*c);
    }
}

void ColliderGroup::Add(Collider& c) {
    if (std::find(members_.begin(), members_.end(), &c) == members_.end()) members_.push_back(&c);
    if (auto s = scene_.lock()) s->MarkDirty(*this);
}

void ColliderGroup::Remove(Collider& c) {
    auto it = std::find(members_.begin(), members_.end(), &c);
    if (it == members_.end()) return;
    members_.erase(it);
    bool built = false;
    for (const Part& p : parts_)
        for (const Member& m : p.members) built = built || m.collider == &c;
    if (built) Refresh();
}

void ColliderGroup::DropBodies() {
    if (auto s = scene_.lock())
        for (const Part& p : parts_) s->world().DestroyBody(p.body);
    parts_.clear();
}

void ColliderGroup::Refresh() {
    dirty_ = false;
    DropBodies();
    auto s = scene_.lock();
    if (!s || !live_) return;
    std::vector<int> layers;
    for (Collider* c : members_)
        if (c->live_ && std::find(layers.begin(), layers.end(), c->gameObject()->layer()) == layers.end())
            layers.push_back(c->gameObject()->layer());
    const glm::vec3 centre = transform()->position();
    for (int layer : layers) {
        Part part{layer, {}, {}};
        part.onDemand = s->world().Layers().Row(layer) == 0;
        std::vector<CollisionShape::Child> children;
        for (Collider* c : members_) {
            if (!c->live_ || c->gameObject()->layer() != layer) continue;
            auto shape = c->LocalShape(glm::abs(c->transform()->lossyScale()));
            if (!shape) continue;
            // Normalised once, as a body of its own would be placed.
            const Pose p = c->WorldPose();
            CollisionShape::Child child;
            child.shape = std::move(*shape);
            child.position = p.position;
            child.rotation = glm::normalize(p.rotation);
            child.userId = PhysicsScene::IdOf(*c);
            const float reach = ReachOf(child.shape);
            part.radius = std::max(part.radius, glm::distance(centre, p.position) + reach);
            part.members.push_back({c, static_cast<int>(children.size()), p, reach, false});
            children.push_back(std::move(child));
        }
        if (children.empty()) continue;
        BodyDesc d;
        d.shape = CollisionShape::Compound(std::move(children));
        d.type = BodyType::Static;
        d.userId = PhysicsScene::IdOf(*this);
        d.layer = layer;
        part.body = s->world().CreateBody(d);
        if (!part.body) continue;
        if (part.onDemand) {
            part.radius = part.radius * kReachScale + kReachSlack;
            s->world().SetPartPlacer(part.body, [this, i = parts_.size()] { Place(i); });
            SetBounds(s->world(), part);
        }
        parts_.push_back(std::move(part));
    }
}

void ColliderGroup::SetBounds(PhysicsWorld& world, Part& part) const {
    const glm::vec3 c = transform()->position();
    part.boundsCentre = c;
    const glm::vec3 r(part.radius + kBoundsSlack);
    world.SetBounds(part.body, c - r, c + r);
}

void ColliderGroup::Place(size_t index) {
    auto s = scene_.lock();
    if (!s || index >= parts_.size()) return;
    Part& part = parts_[index];
    const glm::vec3 centre = transform()->position();
    pending_.clear();
    for (Member& m : part.members) {
        if (!m.moved) continue;
        m.moved = false;
        const Pose p = m.collider->WorldPose();
        // Outside the sphere the ray found the animal by: later rays need a wider one.
        if (glm::distance(centre, p.position) + m.reach > part.radius) part.grow = true;
        if (p.position == m.last.position && p.rotation == m.last.rotation) continue;
        m.last = p;
        pending_.push_back({m.child, p.position, p.rotation});
    }
    if (!pending_.empty()) s->world().SetChildPoses(part.body, pending_);
}

void ColliderGroup::Sync(PhysicsWorld& world, std::vector<Transform*>& read) {
    bool regroup = false;
    Transform* root = transform();
    for (Part& part : parts_) {
        if (part.onDemand != (world.Layers().Row(part.layer) == 0)) regroup = true;
        if (part.onDemand) {
            // Only the bounds follow the animal now; the zones wait for a ray.
            bool waiting = false;
            for (Member& m : part.members) {
                Transform* t = m.collider->transform();
                if (t->hasChanged) {
                    read.push_back(t);
                    if (m.collider->gameObject()->layer() != part.layer) regroup = true;
                    if (!m.moved) world.MarkPartsStale(part.body);
                    m.moved = true;
                }
                waiting = waiting || m.moved;
            }
            waiting_ = waiting_ || waiting;
            if (part.grow) Widen(world, part);
            else if (root->hasChanged && glm::distance(root->position(), part.boundsCentre) > kBoundsSlack)
                SetBounds(world, part);
            continue;
        }
        pending_.clear();
        for (Member& m : part.members) {
            Transform* t = m.collider->transform();
            if (!t->hasChanged) continue;
            read.push_back(t);
            if (m.collider->gameObject()->layer() != part.layer) {
                regroup = true;
                continue;
            }
            const Pose p = m.collider->WorldPose();
            if (p.position == m.last.position && p.rotation == m.last.rotation) continue;
            m.last = p;
            pending_.push_back({m.child, p.position, p.rotation});
        }
        if (!pending_.empty()) world.SetChildPoses(part.body, pending_);
    }
    if (root->hasChanged) read.push_back(root);
    if (regroup) Refresh();
    else CountDown(world);
}

void ColliderGroup::CountDown(PhysicsWorld& world) {
    if (!waiting_ || --checkIn_ > 0) return;
    checkIn_ = kCheckEvery;
    waiting_ = false;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i].onDemand) continue;
        Place(i);
        if (parts_[i].grow) Widen(world, parts_[i]);
    }
}

void ColliderGroup::Widen(PhysicsWorld& world, Part& part) {
    part.grow = false;
    float r = 0.f;
    const glm::vec3 c = transform()->position();
    for (const Member& m : part.members) r = std::max(r, glm::distance(c, m.last.position) + m.reach);
    part.radius = std::max(part.radius, r * kReachScale + kReachSlack);
    SetBounds(world, part);
}

}  // namespace platform
