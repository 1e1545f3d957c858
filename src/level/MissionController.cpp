/*
 * Puts a mission's animals and its player on spawn points that are the children of two root
 * objects. Start gathers both lists, places the animals kind by kind, then switches the listed
 * objects on and off. ActiveMainPlayer relies on the gathered player points, so it has none to
 * offer before Start has run.
 */
#include "level/MissionController.h"

#include <spdlog/spdlog.h>

#include "level/SpawnPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void MissionController::Awake() { instance = this; }

void MissionController::Start() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    if (Total_TargetCount > 0) Target_Instantiater();
    for (auto& go : EnableObjects)
        if (go) go->SetActive(true);
    for (auto& go : DisableObjects)
        if (go) go->SetActive(false);
}

void MissionController::AssignedTarget_RandomPostion(int) {
    RandomPostions = spawn::ChildrenOf(Targets_Root.get());
    // One flag for each point, all cleared, so gathering the points again makes every one free.
    isallocated.assign(RandomPostions.size(), 0);
}

void MissionController::AssignedPlayer_RandomPostion(int) { PlayerPostions = spawn::ChildrenOf(Player_Root.get()); }

void MissionController::Target_Instantiater() {
    // Needed only for the warning. Negative counts add nothing: 3, -1 and 2 make 5.
    int wanted = 0;
    for (int n : TargetCount) wanted += n > 0 ? n : 0;
    for (size_t k = 0; k < TargetCount.size(); ++k) {
        for (int n = 0; n < TargetCount[k]; ++n) {
            if (!EnemyGenerator(static_cast<int>(k))) {
                spdlog::warn("MissionController on \"{}\": {} spawn points for {} animals; placed {}, the rest are left out",
                             name(), RandomPostions.size(), wanted, placed_);
                return;
            }
        }
    }
}

// False means that no spawn point is left, and the caller then gives up on the remaining kinds
// too.
bool MissionController::EnemyGenerator(int TargetIndex) {
    if (TargetIndex < 0 || TargetIndex >= static_cast<int>(TargetsObject.size()) ||
        !TargetsObject[static_cast<size_t>(TargetIndex)]) {
        spdlog::error("MissionController on \"{}\": no animal template for kind {}", name(), TargetIndex);
        return true;  // a missing kind does not stop the others
    }
    auto point = spawn::Take(isallocated, static_cast<int>(RandomPostions.size()));
    if (!point) return false;
    const platform::GameObject* at = RandomPostions[static_cast<size_t>(*point)].get();
    const platform::GameObject* templ = TargetsObject[static_cast<size_t>(TargetIndex)].get();
    if (at)
        platform::Instantiate(templ, at->transform()->position(), at->transform()->rotation());
    else
        platform::Instantiate(templ);
    ++placed_;
    return true;
}

void MissionController::ActiveMainPlayer(platform::GameObject* player) {
    MainPlayer = player;
    // A position number past the end, or an empty list, passes on a null point.
    const platform::GameObject* point =
        PlayerPosNo < static_cast<int>(PlayerPostions.size()) ? PlayerPostions[static_cast<size_t>(PlayerPosNo)].get()
                                                              : nullptr;
    spawn::PlaceAndActivate(player, point);
}

}  // namespace game
