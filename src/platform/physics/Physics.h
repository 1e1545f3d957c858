#pragma once
// Game-facing physics queries and settings for the running engine.
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// A ray hit in component terms. Pointers are valid until objects are next removed.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;    // the collider's
    GameObject* gameObject = nullptr;  // the collider's
};

class Physics {
public:
    static constexpr uint32_t kDefaultMask = kDefaultRaycastMask;
    static constexpr int kHitZoneLayer = 10;

    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 g);

    // Nearest hit; triggers and layers outside the mask are skipped.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RayHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kDefaultMask);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kDefaultMask);
    // Every hit, nearest first.
    static std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                          float maxDistance = std::numeric_limits<float>::infinity(),
                                          uint32_t layerMask = kDefaultMask);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

// Registers every physics component type (idempotent).
void RegisterPhysicsTypes();

}  // namespace platform
