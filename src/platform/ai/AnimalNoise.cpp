/*
 * Passes each noise to every live animal, with no distance check here.
 */
#include "platform/ai/AnimalNoise.h"

#include "platform/ai/AnimalAI.h"

namespace platform {

// With no known maker, the noise's own position serves as source.
void AnimalNoise::Announce(const glm::vec3& position, NoiseKind kind) { Announce(position, kind, position); }

void AnimalNoise::Announce(const glm::vec3& position, NoiseKind kind, const glm::vec3& source) {
    for (AnimalAI* a : AnimalAI::Live()) a->HearLater(position, kind, source);
}

}  // namespace platform
