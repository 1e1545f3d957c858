/*
 * Collects points from a parent's children and hands out their indexes through a list of flags,
 * where 0 means free. The caller keeps flags and points in the same order, since an index from
 * Take refers to both.
 */
#include "level/SpawnPoints.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace game::spawn {

std::vector<platform::Ref<platform::GameObject>> ChildrenOf(const platform::GameObject* root) {
    std::vector<platform::Ref<platform::GameObject>> out;
    if (!root) return out;
    for (platform::Transform* child : root->transform()->children()) out.emplace_back(child->gameObject());
    return out;
}

std::optional<int> Take(std::vector<int>& isallocated, int range) {
    const int count = static_cast<int>(isallocated.size());
    if (std::none_of(isallocated.begin(), isallocated.end(), [](int a) { return a == 0; })) return std::nullopt;
    // A free point exists, so a draw of 0 always finds one: the loop ends.
    range = std::max(range, 1);
    for (;;) {
        // With flags 1, 0, 1 and range 3, a draw of 0 or 1 takes index 1, while 2 finds nothing
        // and draws again.
        int r = platform::Random::Range(0, range);
        for (int i = r; i < count; ++i) {
            if (isallocated[static_cast<size_t>(i)] == 0) {
                isallocated[static_cast<size_t>(i)] = 1;
                return i;
            }
        }
    }
}

void PlaceAndActivate(platform::GameObject* go, const platform::GameObject* point) {
    if (!go) return;
    // Moved before activation, so it does not become active at its old place.
    if (point) go->transform()->SetPositionAndRotation(point->transform()->position(), point->transform()->rotation());
    go->SetActive(true);
}

}  // namespace game::spawn
