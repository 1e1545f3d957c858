/*
 * Chooses which hit on a bullet's path counts. Struck takes the nearest hit and, when that is a
 * ranked zone, passes its animal to Of, which keeps the lowest rank. Both return pointers into the
 * caller's vector, so the result is valid only while that vector lives unchanged.
 */
#include "weapon/VitalZone.h"

#include <array>

#include "platform/core/GameObject.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"

namespace game {

using namespace platform;

namespace {
// Most vital first. The heart lies between the lungs, so a path through both strikes the heart.
struct Vitality {
    std::string_view tag;
    int rank;
};
constexpr std::array<Vitality, 5> kVitality = {
    {{"Brain", 0}, {"Heart", 1}, {"Lungs", 2}, {"Head", 3}, {"Body", 4}}};

bool IsZone(const RayHit& h) { return h.gameObject && h.gameObject->GetComponent<AS_BulletHiter>(); }
}  // namespace

int VitalZone::Rank(std::string_view tag) {
    for (const Vitality& v : kVitality)
        if (v.tag == tag) return v.rank;
    return -1;
}

const RayHit* VitalZone::Of(const std::vector<RayHit>& hits, const GameObject& animal) {
    const RayHit* best = nullptr;
    int bestRank = 0;
    for (const RayHit& h : hits) {
        if (!IsZone(h) || AS_Bullet::AnimalOf(*h.gameObject) != &animal) continue;
        const int rank = Rank(h.gameObject->tag());
        if (rank < 0) continue;
        // Body at 5, lungs at 6 and heart at 7 give the heart, though it is farthest; distance
        // only settles equal ranks, so the hits may come in any order.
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
