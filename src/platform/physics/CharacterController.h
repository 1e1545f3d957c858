#pragma once
// Collide-and-slide character capsule as a collider component.
#include <memory>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

namespace platform {

class CharacterController : public Collider {
public:
    ~CharacterController() override;

    glm::vec3 center{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.0f;

    // Moves the object by delta as far as the world allows; returns CollisionFlag bits.
    uint32_t Move(glm::vec3 delta);
    bool isGrounded() const { return mover_ && mover_->IsGrounded(); }
    uint32_t collisionFlags() const { return mover_ ? mover_->Flags() : 0u; }
    glm::vec3 velocity() const { return mover_ ? mover_->Velocity() : glm::vec3(0.0f); }
    // The mover behind this controller (built on first use), or null outside a live world.
    CharacterMover* mover();

    std::optional<CollisionShape> LocalShape(glm::vec3) const override { return std::nullopt; }
    bool CanAttach() const override { return false; }

    static void Reflect(TypeBuilder<CharacterController>& t) {
        t.field("center", &CharacterController::center)
            .field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("skinWidth", &CharacterController::skinWidth)
            .field("minMoveDistance", &CharacterController::minMoveDistance);
    }

private:
    friend class PhysicsScene;
    void Refresh() override;
    void SyncSettings();
    void SyncFromTransform();
    void WriteTransform();
    void DropMover() { mover_.reset(); }

    std::unique_ptr<CharacterMover> mover_;
};

}  // namespace platform
