#include "weapon/VitalZone.h"

#include <array>

#include "platform/core/GameObject.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"

namespace game {

using namespace platform;

namespace {
// Most vital first; a heart and a lung on one path pay as the heart.
constexpr std::array<std::string_view, 5> kByVitality = {"Brain", "Heart", "Lungs", "Head", "Body"};

bool IsZone(const RayHit& h) { return h.gameObject && h.gameObject->GetComponent<AS_BulletHiter>(); }
}  // namespace

int VitalZone::Rank(std::string_view tag) {
    for (size_t i = 0; i < kByVitality.size(); ++i)
        if (kByVitality[i] == tag) return static_cast<int>(i);
    return -1;
}

const RayHit* VitalZone::Of(const std::vector<RayHit>& hits, const GameObject& animal) {
    const RayHit* best = nullptr;
    int bestRank = 0;
    for (const RayHit& h : hits) {
        if (!IsZone(h) || AS_Bullet::AnimalOf(*h.gameObject) != &animal) continue;
        const int rank = Rank(h.gameObject->tag());
        if (rank < 0) continue;
        if (!best || rank < bestRank || (rank == bestRank && h.distance < best->distance)) {
            best = &h;
            bestRank = rank;
        }
    }
    return best;
}

const RayHit* VitalZone::Struck(const std::vector<RayHit>& hits) {
    const RayHit* nearest = nullptr;
    for (const RayHit& h : hits)
        if (h.gameObject && (!nearest || h.distance < nearest->distance)) nearest = &h;
    if (!nearest || !IsZone(*nearest) || Rank(nearest->gameObject->tag()) < 0) return nearest;
    return Of(hits, *AS_Bullet::AnimalOf(*nearest->gameObject));
}

}  // namespace game
