#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class CharacterMover;

// Walking, falling and jumping on top of a CharacterMover. Plain logic: the owner sets the
// inputs and the facing, then calls Update once per frame.
class CharacterMotor {
public:
    explicit CharacterMotor(CharacterMover& mover) : mover_(mover) {}

    // Inputs.
    glm::vec3 inputMoveDirection{0.0f};  // world space, length 0..1 (longer is cut to 1)
    bool inputJump = false;
    float boostMults = 1.0f;             // scales the maximum speeds and the accelerations
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // facing: which way is forward for the speed limits

    // Movement settings.
    bool canControl = true;
    float maxForwardSpeed = 6.0f;
    float maxSidewaysSpeed = 5.0f;
    float maxBackwardsSpeed = 4.0f;
    float maxGroundAcceleration = 30.0f;
    float maxAirAcceleration = 10.0f;
    float gravity = 20.0f;
    float maxFallSpeed = 30.0f;
    float groundStickSpeed = 1.0f;  // small downward push that keeps contact on the ground
    bool jumpEnabled = true;
    float jumpHeight = 1.0f;

    void Update(float dt);

    glm::vec3 Velocity() const;  // the mover's actual velocity over the last update
    bool IsGrounded() const { return grounded_; }
    bool IsJumping() const { return jumping_; }
    // The motor's own velocity, e.g. for a knock-back; Velocity() reports what the mover did.
    void SetVelocity(glm::vec3 v) { velocity_ = v; }

    // Maximum speed toward a horizontal world direction, given the facing: an ellipse through
    // the forward or backward speed and the sideways speed.
    float MaxSpeedInDirection(glm::vec3 direction) const;

private:
    CharacterMover& mover_;
    glm::vec3 velocity_{0.0f};
    bool grounded_ = false;
    bool jumping_ = false;
    bool jumpHeld_ = false;
};

}  // namespace platform
