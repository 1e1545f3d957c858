/*
 * Looks for the AnimalAI component on its object each frame and destroys the whole object when
 * there is none.
 */
#include "animals/CheckAIWorking.h"

#include <spdlog/spdlog.h>

#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void CheckAIWorking::Update() {
    if (GetComponent<platform::AnimalAI>()) return;
    platform::Destroy(gameObject());
    spdlog::info("Destroy ForceFully");
}

}  // namespace game
