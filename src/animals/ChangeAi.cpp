/*
 * Swaps an animal for its aggressive model when the player comes close. Update measures the
 * distance to the object tagged Player each frame, and TurnAggressive makes the copy and destroys
 * this object.
 */
#include "animals/ChangeAi.h"

#include <spdlog/spdlog.h>

#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

void ChangeAi::Reflect(platform::TypeBuilder<ChangeAi>& t) {
    t.field("AggrasiveModel", &ChangeAi::AggrasiveModel)
        .field("Target", &ChangeAi::Target)
        .field("max_followdistance", &ChangeAi::max_followdistance);
}

namespace {
platform::Transform* PlayerTransform() {
    platform::GameObject* p = platform::GameObject::FindWithTag("Player");
    return p ? p->transform() : nullptr;
}
}  // namespace

void ChangeAi::Start() {
    navAgent = GetComponent<platform::NavMeshAgent>();
    animalAI = GetComponent<platform::AnimalAI>();
    Target = platform::Ref<platform::Transform>(PlayerTransform());
}

void ChangeAi::Update() {
    if (changed_) return;
    // Looked up afresh each frame, so a Target set in the scene is overwritten and a replaced
    // player is still found.
    Target = platform::Ref<platform::Transform>(PlayerTransform());
    platform::Transform* target = Target.get();
    if (!target) return;
    distance_ = platform::Distance(target->position(), transform()->position());
    // The limit itself is outside: with 25, a distance of 24.9 triggers the change and 25 does
    // not.
    if (distance_ < max_followdistance) {
        if (navAgent && !navAgent->enabled()) navAgent->SetEnabled(true);
        TurnAggressive();
    }
}

void ChangeAi::TurnAggressive() {
    spdlog::info("Its Working Change");
    // Keeps a later Update from making a second copy.
    changed_ = true;
    if (platform::GameObject* model = AggrasiveModel.get())
        platform::Instantiate(model, transform()->position(), transform()->rotation());
    platform::Destroy(gameObject());
}

void ChangeAi::OnBecameInvisible() { spdlog::info("visible"); }

}  // namespace game
