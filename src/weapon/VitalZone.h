#pragma once
// What a bullet's path strikes on an animal: of every zone of that animal the path crosses, the
// most vital (brain over head, heart over the lungs around it, both over body). The organs lie
// inside the head and the body, so the zone met first is rarely the one that counts.
// The rating, its coins, the damage and the organ flags all follow this one answer.
#include <string_view>
#include <vector>

#include "platform/physics/Physics.h"

namespace game {

class VitalZone {
public:
    // 0 for the most vital zone tag and up from there; -1 for a tag that is no animal zone.
    static int Rank(std::string_view tag);
    // The hit on the most vital zone of `animal` among `hits`, or null when the path misses it.
    static const platform::RayHit* Of(const std::vector<platform::RayHit>& hits, const platform::GameObject& animal);
    // The nearest hit of the path; when it is an animal's zone, that animal's most vital zone
    // on the path instead. Null for an empty path.
    static const platform::RayHit* Struck(const std::vector<platform::RayHit>& hits);
};

}  // namespace game
