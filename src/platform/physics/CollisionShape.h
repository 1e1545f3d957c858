#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class TerrainData;

// Description of a collision shape, in the body's local space and already scaled.
// PhysicsWorld builds the Bullet shape from it; the description itself holds no Bullet state.
class CollisionShape {
public:
    enum class Type : uint8_t { None, Box, Sphere, Capsule, Mesh, Compound, Terrain };

    struct Child;

    static CollisionShape Box(glm::vec3 size);
    static CollisionShape Sphere(float radius);
    // axis: 0 = X, 1 = Y, 2 = Z. height is the full height, caps included (at least 2*radius).
    static CollisionShape Capsule(float radius, float height, int axis = 1);
    // Static triangle mesh; three indices per triangle. For moving bodies use convex children.
    static CollisionShape Mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    static CollisionShape Compound(std::vector<Child> children);
    // Heightfield whose (0, 0) corner lies at the body position.
    static CollisionShape Terrain(std::shared_ptr<const TerrainData> terrain);

    Type type() const { return type_; }
    glm::vec3 size() const { return size_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int axis() const { return axis_; }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Child>& children() const { return children_; }
    const std::shared_ptr<const TerrainData>& terrain() const { return terrain_; }

private:
    Type type_ = Type::None;
    glm::vec3 size_{0.0f};
    float radius_ = 0.0f;
    float height_ = 0.0f;
    int axis_ = 1;
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Child> children_;
    std::shared_ptr<const TerrainData> terrain_;
};

// A part of a compound: its own shape at a local offset. userId names the collider the
// part stands for (0 = the body's own id) and is reported in hits and contact events.
struct CollisionShape::Child {
    CollisionShape shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t userId = 0;
};

}  // namespace platform
