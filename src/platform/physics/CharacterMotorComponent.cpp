/*
 * Runs a CharacterMotor on behalf of a scene object. Each Update takes the mover of the
 * CharacterController on the same object, copies inputs and settings into the motor, steps it,
 * then writes the new position and results back. Without an enabled controller that has a mover,
 * the step is skipped and the old results stay.
 */
#include "platform/physics/CharacterMotorComponent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"

namespace platform {

CharacterMotorComponent::~CharacterMotorComponent() = default;

// Looks the mover up on each call, because the motor holds a reference to it and must be rebuilt
// when the controller hands out a different one.
CharacterMotor* CharacterMotorComponent::Logic() {
    auto* cc = GetComponent<CharacterController>();
    CharacterMover* m = cc && cc->isActiveAndEnabled() ? cc->mover() : nullptr;
    if (!m) return nullptr;
    if (m != boundTo_) {
        // A new mover: keep the motor's own velocity across the switch.
        glm::vec3 v = logic_ ? velocity : glm::vec3(0.0f);
        logic_ = std::make_unique<CharacterMotor>(*m);
        logic_->SetVelocity(v);
        boundTo_ = m;
    }
    return logic_.get();
}

void CharacterMotorComponent::SetVelocity(glm::vec3 v) {
    velocity = v;
    if (CharacterMotor* l = Logic()) l->SetVelocity(v);
}

void CharacterMotorComponent::Update() {
    CharacterMotor* l = Logic();
    if (!l) return;
    auto* cc = GetComponent<CharacterController>();
    l->inputMoveDirection = inputMoveDirection;
    l->inputJump = inputJump;
    l->boostMults = boostMults;
    l->rotation = transform()->rotation();
    l->canControl = canControl;
    l->maxForwardSpeed = maxForwardSpeed;
    l->maxSidewaysSpeed = maxSidewaysSpeed;
    l->maxBackwardsSpeed = maxBackwardsSpeed;
    l->maxGroundAcceleration = maxGroundAcceleration;
    l->maxAirAcceleration = maxAirAcceleration;
    l->gravity = gravity;
    l->maxFallSpeed = maxFallSpeed;
    l->jumpEnabled = jumpEnabled;
    l->jumpHeight = jumpHeight;
    // Moves the controller's mover; code may have placed the object since the last frame.
    if (transform()->hasChanged) boundTo_->SetPosition(transform()->position());
    l->Update(Time::deltaTime);
    // The flag is cleared after this write, so next frame the motor's own movement is not taken
    // for outside placement, which would teleport the mover and zero its velocity.
    transform()->SetPosition(boundTo_->Position());
    transform()->hasChanged = false;
    grounded = l->IsGrounded();
    jumping = l->IsJumping();
    velocity = l->Velocity();
    (void)cc;
}

}  // namespace platform
