/*
 * Builds shape descriptions by value: a factory starts from a default object of type None, sets
 * the tag and fills just the fields that tag uses, leaving the others at their defaults. Nothing
 * is checked here; ValidateShape in PhysicsWorld.cpp rejects bad sizes, indices or nesting when a
 * body is created.
 */
#include "platform/physics/CollisionShape.h"

#include <utility>

#include "platform/physics/TerrainData.h"

namespace platform {

CollisionShape CollisionShape::Box(glm::vec3 size) {
    CollisionShape s;
    s.type_ = Type::Box;
    s.size_ = size;
    return s;
}

CollisionShape CollisionShape::Sphere(float radius) {
    CollisionShape s;
    s.type_ = Type::Sphere;
    s.radius_ = radius;
    return s;
}

CollisionShape CollisionShape::Capsule(float radius, float height, int axis) {
    CollisionShape s;
    s.type_ = Type::Capsule;
    s.radius_ = radius;
    s.height_ = height;
    s.axis_ = axis;
    return s;
}

// Both arrays are taken by value and moved in, so passing temporaries costs no copy.
CollisionShape CollisionShape::Mesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    CollisionShape s;
    s.type_ = Type::Mesh;
    s.vertices_ = std::move(vertices);
    s.indices_ = std::move(indices);
    return s;
}

CollisionShape CollisionShape::Compound(std::vector<Child> children) {
    CollisionShape s;
    s.type_ = Type::Compound;
    s.children_ = std::move(children);
    return s;
}

CollisionShape CollisionShape::Terrain(std::shared_ptr<const TerrainData> terrain) {
    CollisionShape s;
    s.type_ = Type::Terrain;
    s.terrain_ = std::move(terrain);
    return s;
}

}  // namespace platform
