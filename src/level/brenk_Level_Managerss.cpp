/*
 * Turns the environment on as the scene wakes, then in Start activates the one mission object that
 * matches the current level index; levels below kHybrid stop before that.
 */
#include "level/brenk_Level_Managerss.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "state/GlobalScripts.h"
#include "state/Levels.h"

namespace game {

void brenk_Level_Managerss::Awake() {
    instance = this;
    if (Environment) Environment->SetActive(true);
}

void brenk_Level_Managerss::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level < Levels::kHybrid) return;
    const int k = Levels::MissionObjectNumber(level);
    // An empty entry is reported like a missing one, before it is dereferenced.
    if (k < 0 || k >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(k)]) {
        spdlog::error("brenk_Level_Managerss: level {} has no mission level object (levels has {} entries)", level,
                      levels.size());
        return;
    }
    levels[static_cast<size_t>(k)]->SetActive(true);
}

}  // namespace game
