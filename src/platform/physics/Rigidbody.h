#pragma once
// A simulated body made of the colliders in its object's hierarchy.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsScene;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Settings; changes are picked up before the next step.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;  // false: still moves, but touches nothing and raises nothing
    bool continuous = false;       // swept collision for fast bodies
    int constraints = kFreezeNone;  // Constraint bits

    glm::vec3 velocity();
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity();
    void SetAngularVelocity(glm::vec3 w);
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Kinematic bodies travel there during the next step (pushing what is in the way);
    // dynamic ones are placed there at once.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    bool IsSleeping();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    BodyHandle body() const { return body_; }

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("detectCollisions", &Rigidbody::detectCollisions)
            .field("continuous", &Rigidbody::continuous)
            .field("constraints", &Rigidbody::constraints);
    }

private:
    friend class PhysicsScene;
    friend class Collider;
    bool Ready();  // builds the body now if it is pending
    void Refresh();
    void PushSettings();
    void MarkCollidersDirty();

    bool live_ = false;
    bool dirty_ = false;
    int layer_ = 0;
    bool moved_ = false;  // a MovePosition/MoveRotation waits for the step
    BodyHandle body_;
    std::weak_ptr<PhysicsScene> scene_;
    struct Applied {
        float mass, drag, angularDrag;
        bool useGravity, isKinematic, detectCollisions, continuous;
        int constraints;
    } applied_{};
};

}  // namespace platform
