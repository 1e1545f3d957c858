/*
 * Awake looks up the current level index in Levels once; an empty list switches every listed
 * object off.
 */
#include "level/LevelObjects.h"

#include <algorithm>

#include "state/GlobalScripts.h"

namespace game {

void LevelObjects::Awake() {
    const bool here = std::find(Levels.begin(), Levels.end(), GlobalScripts::CurrLevelIndex) != Levels.end();
    for (const auto& o : Objects)
        if (platform::GameObject* obj = o.get()) obj->SetActive(here);
}

}  // namespace game
