#pragma once

#include <glm/glm.hpp>

namespace platform {

enum class NoiseKind {
    Gunshot,   // heard far: every animal inside its shot-hearing range
    Impact,    // a bullet striking ground or flesh: heard nearby only
};

// The game tells the animals about noises here; each animal hears it when the sound reaches it
// (at the speed of sound, so a fast bullet strikes before its shot is heard far off).
class AnimalNoise {
public:
    // A noise at `position` now. `source` is where its maker stands (the shooter), when known:
    // animals flee away from that rather than from the noise itself.
    static void Announce(const glm::vec3& position, NoiseKind kind);
    static void Announce(const glm::vec3& position, NoiseKind kind, const glm::vec3& source);
};

}  // namespace platform
