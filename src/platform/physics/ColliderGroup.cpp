#include "platform/physics/ColliderGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {

ColliderGroup::~ColliderGroup() {
    DropBodies();
    ReleaseMembers();
    if (auto s = scene_.lock()) s->Untrack(this);
}

void ColliderGroup::OnEnable() {
    live_ = true;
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
    for (int layer : layers) {
        Part part{layer, {}, {}};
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
            part.members.push_back({c, static_cast<int>(children.size()), p});
            children.push_back(std::move(child));
        }
        if (children.empty()) continue;
        BodyDesc d;
        d.shape = CollisionShape::Compound(std::move(children));
        d.type = BodyType::Static;
        d.userId = PhysicsScene::IdOf(*this);
        d.layer = layer;
        part.body = s->world().CreateBody(d);
        if (part.body) parts_.push_back(std::move(part));
    }
}

void ColliderGroup::Sync(PhysicsWorld& world, std::vector<Transform*>& read) {
    bool regroup = false;
    for (Part& part : parts_) {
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
    if (regroup) Refresh();
}

}  // namespace platform
