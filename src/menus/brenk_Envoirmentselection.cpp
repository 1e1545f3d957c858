/*
 * Turns the forest or snow choice into shared state before the level scene opens. Start reads the
 * forest progress once into x, and Environmen_Sel judges snow against that value.
 */
#include "menus/brenk_Envoirmentselection.h"

#include <spdlog/spdlog.h>

#include "level/brenk_Game_Controller.h"
#include "menus/MenuCommon.h"
#include "platform/device/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace game {

void brenk_Envoirmentselection::Start() {
    Highlight(0);
    x = platform::KeyValueStore::Current().GetInt(PrefKeys::Unlocked);
    // The two thresholds differ by one: at progress 14 snow can be entered while the padlock still
    // shows, and at 15 the padlock goes.
    if (x >= kSnowPadlockGone) menus::Show(lockimg, false);
}

void brenk_Envoirmentselection::Highlight(size_t entry) {
    // Clearing first leaves at most one border lit; an entry past the end leaves none.
    AllBordersoff();
    if (entry < borders.size()) menus::Show(borders[entry], true);
}

void brenk_Envoirmentselection::AllBordersoff() { menus::ShowAll(borders, false); }

void brenk_Envoirmentselection::Environmen_Sel(bool Forest) {
    menus::Click(ButtonClickSound);
    spdlog::info("Up Value:   {}", x);
    auto& store = platform::KeyValueStore::Current();
    if (Forest) {
        brenk_Game_Controller::Forest = true;
        Highlight(0);
        store.SetInt(PrefKeys::SelectLevels, 0);
    } else {
        if (x < kSnowEntry) {
            menus::Show(showmsg, true);
            // Leaves before anything is written, so a refused snow choice keeps the earlier
            // environment, border and scene.
            return;
        }
        spdlog::info("Inside Value:   {}", x);
        brenk_Game_Controller::Forest = false;
        Highlight(1);
        store.SetInt(PrefKeys::SelectLevels, 1);
    }
    platform::SceneManager::LoadScene(std::string(Scenes::LevelSelections));
}

}  // namespace game
