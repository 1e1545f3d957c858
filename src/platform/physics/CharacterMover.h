#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsWorld;

enum CollisionFlag : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

struct CharacterMoverDesc {
    glm::vec3 position{0.0f};  // the owner's position; the capsule sits at position + center
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;        // full height, caps included
    float stepOffset = 0.3f;    // highest ledge climbed without jumping
    float slopeLimit = 45.0f;   // degrees; steeper surfaces act as walls
    float skinWidth = 0.08f;    // gap kept between the capsule and what it touches
    float minMoveDistance = 0.0f;
    int layer = 0;
    uint64_t userId = 0;
};

// Upright capsule moved by collide-and-slide with convex sweeps. It lives in the world as a
// kinematic body, so rays can hit it, triggers report it and dynamic bodies bump into it;
// it is never pushed by anything, triggers included.
class CharacterMover {
public:
    CharacterMover(PhysicsWorld& world, const CharacterMoverDesc& desc);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    // Moves by `delta` as far as the world allows; dt (seconds the move stands for) only feeds
    // Velocity(). Returns CollisionFlag bits.
    uint32_t Move(glm::vec3 delta, float dt);

    glm::vec3 Position() const { return position_; }
    void SetPosition(glm::vec3 position);  // teleport

    bool IsGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t Flags() const { return flags_; }
    glm::vec3 Velocity() const { return velocity_; }  // actual displacement of the last move / dt
    glm::vec3 GroundNormal() const { return groundNormal_; }

    BodyHandle Body() const { return body_; }
    const CharacterMoverDesc& Desc() const { return desc_; }
    void SetStepOffset(float v) { desc_.stepOffset = v < 0.0f ? 0.0f : v; }
    void SetSlopeLimit(float degrees);
    void SetSkinWidth(float v) { desc_.skinWidth = v < 0.0f ? 0.0f : v; }
    void SetMinMoveDistance(float v) { desc_.minMoveDistance = v; }
    // Changes of the capsule rebuild its body.
    void SetCapsule(glm::vec3 center, float radius, float height);
    void SetEnabled(bool enabled);
    void SetLayer(int layer);

private:
    struct Sweep;
    struct Outcome {
        glm::vec3 position{0.0f};
        uint32_t flags = kCollidedNone;
        glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
        bool valid = true;
    };
    Outcome Attempt(glm::vec3 delta, bool step) const;
    bool Cast(glm::vec3 from, glm::vec3 to, Sweep& hit) const;
    bool SurfaceBelow(glm::vec3 point, glm::vec3& normal) const;
    void Depenetrate();
    void Slide(glm::vec3& pos, glm::vec3 move, bool flattenSteep, uint32_t& flags) const;
    void MoveDown(glm::vec3& pos, float needed, float snap, uint32_t& flags, glm::vec3& groundNormal) const;
    void CreateBody();
    void SyncBody(bool teleport);
    glm::vec3 CapsuleCenter() const { return position_ + desc_.center; }

    PhysicsWorld& world_;
    CharacterMoverDesc desc_;
    BodyHandle body_;
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    uint32_t flags_ = kCollidedNone;
    float cosSlope_ = 0.7071f;
};

}  // namespace platform
