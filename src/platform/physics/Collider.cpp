/*
 * Decides which physics body a collider belongs to and supplies its shape and pose there. Enabling
 * or rebuilding only marks the collider dirty in its scene; Refresh then picks a live Rigidbody at
 * or above it, else a live ColliderGroup, else a static body of its own. DropStatic undoes the
 * last two and runs before a new choice is made. LocalShape has the scale baked in, while
 * WorldPose carries position and rotation.
 */
#include "platform/physics/Collider.h"

#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderGroup.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Terrain.h"

namespace platform {

Collider::~Collider() { DropStatic(); }

Rigidbody* Collider::attachedRigidbody() const { return attached_.get(); }
ColliderGroup* Collider::group() const { return group_.get(); }

// Held weakly, so a collider doesn't keep its scene alive; once the scene has expired, the current
// one is adopted.
std::shared_ptr<PhysicsScene> Collider::Scene() {
    if (auto s = scene_.lock()) return s;
    auto s = PhysicsScene::Current();
    scene_ = s;
    return s;
}

void Collider::Rebuild() {
    if (live_) Scene()->MarkDirty(*this);
}

void Collider::OnEnable() {
    live_ = true;
    Scene()->MarkDirty(*this);
}

void Collider::OnDisable() {
    live_ = false;
    auto scene = Scene();
    // Leave the world now, so that a ray in the same frame misses it.
    DropStatic();
    // DropStatic leaves the link to a Rigidbody alone, so that body is marked dirty here and
    // flushed at once.
    if (Rigidbody* rb = attached_.get()) {
        attached_.reset();
        scene->MarkDirty(*rb);
        scene->Flush();
    }
}

// The centre is scaled with its sign, unlike the shape: centre x = 1 under scale x = -2 lands 2
// units along negative local x, so mirrored objects keep their layout.
Pose Collider::WorldPose() const {
    Transform* t = transform();
    Pose p;
    p.rotation = t->rotation();
    p.position = t->position() + p.rotation * (LocalCenter() * t->lossyScale());
    return p;
}

// Starts at the collider's own object. A disabled Rigidbody is passed over and the search goes on
// to the parents.
Rigidbody* Collider::FindRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->live_) return rb;
    return nullptr;
}

// Triggers stay out because a group builds its compound body without the trigger flag.
ColliderGroup* Collider::FindGroup() const {
    if (isTrigger || !CanAttach()) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (ColliderGroup* g = t->gameObject()->GetComponent<ColliderGroup>())
            if (g->live_) return g;
    return nullptr;
}

void Collider::DropStatic() {
    if (ColliderGroup* g = group_.get()) {
        // Cleared before Remove, which may rebuild the group's bodies right away.
        group_.reset();
        g->Remove(*this);
    }
    if (!body_) return;
    if (auto s = scene_.lock()) {
        s->world().DestroyBody(body_);
        s->Untrack(this);
    }
    body_ = {};
}

// A disabled collider finds no Rigidbody, so it leaves its old one and stops before building
// anything.
void Collider::Refresh() {
    dirty_ = false;
    auto scene = Scene();
    DropStatic();
    Rigidbody* rb = live_ && CanAttach() ? FindRigidbody() : nullptr;
    Rigidbody* old = attached_.get();
    if (old != rb) {
        if (old) scene->MarkDirty(*old);
        attached_ = Ref<Rigidbody>(rb);
    }
    if (rb) {
        // Marked even when the Rigidbody is unchanged, since this collider's shape may have
        // changed.
        scene->MarkDirty(*rb);
        return;
    }
    if (!live_) return;
    if (ColliderGroup* g = FindGroup()) {
        group_ = Ref<ColliderGroup>(g);
        g->Add(*this);
        return;
    }
    BuildOwn(BodyType::Static);
}

void Collider::BuildOwn(BodyType type) {
    auto scene = Scene();
    DropStatic();
    auto shape = LocalShape(glm::abs(transform()->lossyScale()));
    // Without a shape the collider stays enabled but has no body until a later refresh.
    if (!shape) return;
    BodyDesc d;
    d.shape = std::move(*shape);
    d.type = type;
    Pose p = WorldPose();
    d.position = p.position;
    d.rotation = p.rotation;
    d.userId = PhysicsScene::IdOf(*this);
    d.layer = gameObject()->layer();
    d.isTrigger = isTrigger;
    body_ = scene->world().CreateBody(d);
    if (body_) {
        scene->Track(this);
        transform()->hasChanged = false;
    }
}

std::optional<CollisionShape> BoxCollider::LocalShape(glm::vec3 scale) const {
    return CollisionShape::Box(glm::abs(size) * scale);
}

std::optional<CollisionShape> SphereCollider::LocalShape(glm::vec3 scale) const {
    // A sphere can't stretch, so the largest scale wins: radius 0.5 under scale (1, 3, 2) gives
    // 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    return CollisionShape::Sphere(std::abs(radius) * s);
}

// Height follows the scale along the axis, radius the larger of the other two. Height is at least
// two radii: radius 0.5 and height 2 along Y under scale (3, 1, 1) give radius 1.5 and height 3,
// in effect a sphere.
std::optional<CollisionShape> CapsuleCollider::LocalShape(glm::vec3 scale) const {
    int axis = std::clamp(direction, 0, 2);
    float along = scale[axis];
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::abs(radius) * across;
    float h = std::max(std::abs(height) * along, 2.0f * r);
    return CollisionShape::Capsule(r, h, axis);
}

void ColliderCapsule::Reflect(StructFields<ColliderCapsule>& f) {
    f.field("center", &ColliderCapsule::center).field("radius", &ColliderCapsule::radius).field("height", &ColliderCapsule::height);
}

std::optional<CollisionShape> CapsuleSetCollider::LocalShape(glm::vec3 scale) const {
    if (capsules.empty()) {
        spdlog::warn("CapsuleSetCollider on '{}': no capsules", name());
        return std::nullopt;
    }
    const float across = std::max(std::abs(scale.x), std::abs(scale.z));
    std::vector<CollisionShape::Child> parts;
    parts.reserve(capsules.size());
    for (const ColliderCapsule& c : capsules) {
        const float r = std::abs(c.radius) * across;
        const float h = std::max(std::abs(c.height) * std::abs(scale.y), 2.0f * r);
        // Each centre is placed inside the compound, as LocalCenter stays zero for this type.
        parts.push_back({CollisionShape::Capsule(r, h, 1), c.center * scale});
    }
    return CollisionShape::Compound(std::move(parts));
}

std::optional<CollisionShape> MeshCollider::LocalShape(glm::vec3 scale) const {
    const MeshData* m = mesh.get();
    if (!m || m->indices.empty()) {
        spdlog::warn("MeshCollider on '{}': no mesh{}", name(), mesh.path.empty() ? "" : " (" + mesh.path + ")");
        return std::nullopt;
    }
    std::vector<glm::vec3> verts;
    verts.reserve(m->positions.size());
    for (auto v : m->positions) verts.push_back(v * scale);
    return CollisionShape::Mesh(std::move(verts), m->indices);
}

std::optional<CollisionShape> TerrainCollider::LocalShape(glm::vec3) const {
    Terrain* t = GetComponent<Terrain>();
    if (!t || !t->data()) {
        spdlog::warn("TerrainCollider on '{}': no Terrain with height data", name());
        return std::nullopt;
    }
    return CollisionShape::Terrain(t->data());
}

// Rotation and scale of the object are ignored; only its position moves the terrain.
Pose TerrainCollider::WorldPose() const { return Pose{transform()->position(), glm::quat(1, 0, 0, 0)}; }

void BoxCollider::OnEnable() {
    Collider::OnEnable();
    if (!navigationStatic) return;
    const Transform* t = transform();
    NavBox box;
    box.center = t->TransformPoint(center);
    box.halfExtents = 0.5f * size * t->lossyScale();
    box.rotation = t->rotation();
    // The box is captured by value, so the navmesh source keeps the pose from enabling even if the
    // object moves later.
    navSource_ = NavSystem::Current().AddSource([box](NavMeshBuilder& b) { b.AddBox(box); });
}

void BoxCollider::OnDisable() {
    Collider::OnDisable();
    if (navSource_ != 0) NavSystem::Current().RemoveSource(navSource_);
    // Zero means no source is registered, so a second disable removes nothing.
    navSource_ = 0;
}

}  // namespace platform
