#pragma once
// Turns a calm animal into its aggressive variant once the player comes within max_followdistance:
// a copy of AggrasiveModel takes its place and pose, and this animal goes.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace platform {
class AnimalAI;
class NavMeshAgent;
}  // namespace platform

namespace game {

class ChangeAi : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> AggrasiveModel;
    platform::Ref<platform::Transform> Target;
    float max_followdistance = 25.f;

    void Start() override;
    void Update() override;
    void OnBecameInvisible() override;

    float distance() const { return distance_; }

    static void Reflect(platform::TypeBuilder<ChangeAi>& t);

private:
    void TurnAggressive();

    platform::NavMeshAgent* navAgent = nullptr;
    platform::AnimalAI* animalAI = nullptr;
    float distance_ = 0.f;
    bool changed_ = false;
};

}  // namespace game
