#pragma once
// Collider components. A collider under a Rigidbody becomes part of that body; any other
// collider is a static body of its own.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/assets/MeshData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Rigidbody;
class ColliderGroup;
class PhysicsScene;
class GameObject;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    void SetEnabled(bool on) { SetEnabledInternal(on); }
    Rigidbody* attachedRigidbody() const;
    // Call after changing a shape field once the collider is in the world.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

    // Shape in the collider's own space, scale baked in, centre not applied.
    virtual std::optional<CollisionShape> LocalShape(glm::vec3 scale) const = 0;
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    // Triangle meshes and terrains never join a rigid body.
    virtual bool CanAttach() const { return true; }
    // In a ColliderGroup when it is one.
    ColliderGroup* group() const;
    virtual Pose WorldPose() const;

    static void Reflect(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger); }

protected:
    friend class PhysicsScene;
    friend class Rigidbody;
    friend class ColliderGroup;
    virtual void Refresh();
    void DropStatic();
    void BuildOwn(BodyType type);
    Rigidbody* FindRigidbody() const;
    ColliderGroup* FindGroup() const;
    std::shared_ptr<PhysicsScene> Scene();

    bool live_ = false;
    bool dirty_ = false;
    bool posed_ = false;   // lastPose_ is what its body was last given
    Pose lastPose_;
    BodyHandle body_;
    std::weak_ptr<PhysicsScene> scene_;
    Ref<Rigidbody> attached_;
    Ref<ColliderGroup> group_;
};

// What OnCollisionEnter receives, seen from the receiving side: the other collider.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    // Static scenery that animals must walk around: cut out of the navmesh while enabled.
    bool navigationStatic = false;
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<BoxCollider>& t) {
        t.field("center", &BoxCollider::center)
            .field("size", &BoxCollider::size)
            .field("navigationStatic", &BoxCollider::navigationStatic);
    }

private:
    int navSource_ = 0;
};

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
    }
};

class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.field("center", &CapsuleCollider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
};

class MeshCollider : public Collider {
public:
    Asset<MeshData> mesh;
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    bool CanAttach() const override { return false; }
    static void Reflect(TypeBuilder<MeshCollider>& t) { t.field("mesh", &MeshCollider::mesh); }
};

// One upright capsule of a CapsuleSetCollider (a tree trunk), in the object's space.
struct ColliderCapsule {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    static void Reflect(StructFields<ColliderCapsule>& f);
};

// Many upright capsules as one static compound body: the trunks of a cell of trees cost one
// object and one body instead of one each. A hit on any of them reports this collider.
class CapsuleSetCollider : public Collider {
public:
    std::vector<ColliderCapsule> capsules;
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    bool CanAttach() const override { return false; }
    static void Reflect(TypeBuilder<CapsuleSetCollider>& t) { t.field("capsules", &CapsuleSetCollider::capsules); }
};

// Collides against the Terrain component on the same object.
class TerrainCollider : public Collider {
public:
    std::optional<CollisionShape> LocalShape(glm::vec3 scale) const override;
    bool CanAttach() const override { return false; }
    Pose WorldPose() const override;
};

}  // namespace platform
