/*
 * Holds a character's inputs, settings and last results as plain public fields, with the motor
 * behind them kept private. Inputs and settings are copied to the motor on each Update, so a
 * change takes effect at the next one. The component owns the motor but only points at the mover,
 * which it gets from the controller.
 */
#pragma once
// Walking, falling and jumping for a CharacterController, driven once per Update.
// Registered for scenes as "CharacterMotor" (the plain logic class owns that C++ name).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/CharacterMotor.h"

namespace platform {

class CharacterController;
class CharacterMover;

class CharacterMotorComponent : public Behaviour {
public:
    ~CharacterMotorComponent() override;

    glm::vec3 inputMoveDirection{0.0f};
    bool inputJump = false;
    float boostMults = 1.0f;

    bool canControl = true;
    float maxForwardSpeed = 6.0f;
    float maxSidewaysSpeed = 5.0f;
    float maxBackwardsSpeed = 4.0f;
    float maxGroundAcceleration = 30.0f;
    float maxAirAcceleration = 10.0f;
    float gravity = 20.0f;
    float maxFallSpeed = 30.0f;
    bool jumpEnabled = true;
    float jumpHeight = 1.0f;

    // Results of the last Update.
    bool grounded = false;
    // Overwritten by each completed Update with what the mover really did, so blocked movement
    // shows up here as lost speed.
    glm::vec3 velocity{0.0f};
    bool jumping = false;

    void Update() override;
    // Sets both this field and the motor's own velocity; writing the field alone would not reach a
    // motor that already exists.
    void SetVelocity(glm::vec3 v);

    // Results are left out, since Update produces them.
    static void Reflect(TypeBuilder<CharacterMotorComponent>& t) {
        t.field("inputMoveDirection", &CharacterMotorComponent::inputMoveDirection)
            .field("inputJump", &CharacterMotorComponent::inputJump)
            .field("boostMults", &CharacterMotorComponent::boostMults)
            .field("canControl", &CharacterMotorComponent::canControl)
            .field("maxForwardSpeed", &CharacterMotorComponent::maxForwardSpeed)
            .field("maxSidewaysSpeed", &CharacterMotorComponent::maxSidewaysSpeed)
            .field("maxBackwardsSpeed", &CharacterMotorComponent::maxBackwardsSpeed)
            .field("maxGroundAcceleration", &CharacterMotorComponent::maxGroundAcceleration)
            .field("maxAirAcceleration", &CharacterMotorComponent::maxAirAcceleration)
            .field("gravity", &CharacterMotorComponent::gravity)
            .field("maxFallSpeed", &CharacterMotorComponent::maxFallSpeed)
            .field("jumpEnabled", &CharacterMotorComponent::jumpEnabled)
            .field("jumpHeight", &CharacterMotorComponent::jumpHeight);
    }

private:
    // Returns null when there is no usable mover, so callers must check before using boundTo_.
    CharacterMotor* Logic();
    std::unique_ptr<CharacterMotor> logic_;
    // Not owned; compared with the controller's current mover to decide whether logic_ still fits.
    CharacterMover* boundTo_ = nullptr;
};

}  // namespace platform
