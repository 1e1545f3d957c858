/*
 * Rebuilds the forest list from the store each time the object is enabled, then answers the
 * presses on it. Start_ picks the visible scroll view, brings the saved progress into range and
 * sets each button's padlock. SelectLevel compares against the progress Start_ last read, so
 * Start_ has to run first. Start_Game hands over to the shared loading sequence.
 */
#include "menus/LevelSelections_brenk.h"

#include <spdlog/spdlog.h>

#include "level/brenk_Game_Controller.h"
#include "menus/MenuCommon.h"
#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

void LevelSelections_brenk::Reflect(platform::TypeBuilder<LevelSelections_brenk>& t) {
    using C = LevelSelections_brenk;
    menus::ReflectLevelList(t);
    t.field("MainCamera", &C::MainCamera)
        .field("lookAtimage", &C::lookAtimage)
        .field("lookAtArray", &C::lookAtArray)
        .field("firstscrollbar", &C::firstscrollbar)
        .field("secondcrollbar", &C::secondcrollbar)
        .method("Environmen_Sel", &C::Environmen_Sel)
        .method("Backtomain", &C::Backtomain);
}

// Hides the start button so that a reopened list does not offer it before a level is pressed.
void LevelSelections_brenk::OnDisable() {
    if (auto* b = Start_button.get()) b->gameObject()->SetActive(false);
}

void LevelSelections_brenk::Start_() {
    auto& store = platform::KeyValueStore::Current();
    count1 = store.GetInt(PrefKeys::Count);
    spdlog::info("{}", count1);
    spdlog::info("Unlocked");
    // The environment chooser writes 0 for forest and 1 for snow; with another value both scroll
    // views stay as they are.
    const int select = store.GetInt(PrefKeys::SelectLevels);
    if (select == 0) {
        menus::Show(firstscrollbar, true);
        menus::Show(secondcrollbar, false);
    } else if (select == 1) {
        menus::Show(secondcrollbar, true);
        menus::Show(firstscrollbar, false);
    }
    const int n = static_cast<int>(Levels.size());
    UnlockedLevels = store.GetInt(PrefKeys::Unlocked);
    // Progress is the index of the highest open level, so it is held to the last button and
    // written back: with 10 levels a stored 10 becomes 9. An empty list is skipped, which keeps -1
    // out of the store.
    if (n > 0 && UnlockedLevels >= n) {
        store.SetInt(PrefKeys::Unlocked, n - 1);
        UnlockedLevels = n - 1;
    }
    menus::ShowAll(Levels, true);
    // The snow marker comes from the snow progress; a value past the end of the snow buttons has
    // no button to mark.
    const int snow = store.GetInt(PrefKeys::Unlocked1);
    for (int i = 0; i < n; ++i) {
        platform::GameObject* entry = Levels[i].get();
        if (i > UnlockedLevels) {
            menus::LevelButton::SetLocked(entry, true);
            continue;
        }
        spdlog::info("Mode_1{}", UnlockedLevels);
        menus::LevelButton::SetLocked(entry, false);
        menus::LevelButton::MakeClickable(entry);
        // The index is in range here: it was capped at n - 1 above, and a negative value locks
        // every entry before this line is reached. The same button is marked again on each pass,
        // with no further effect.
        menus::LevelButton::MarkCurrent(Levels[UnlockedLevels].get());
        if (select == 1) {
            spdlog::info("Mode_2{}", snow);
            if (snow >= 0 && snow < static_cast<int>(lookAtArray.size()))
                menus::LevelButton::MarkCurrent(lookAtArray[snow].get());
            spdlog::info("Mode_3 & {}", snow);
        }
    }
}

void LevelSelections_brenk::SelectLevel(int index) {
    menus::Highlight(LevelSelectors, index);
    // With progress 3, level 3 shows the start button and level 4 hides it. A locked level is
    // still highlighted and recorded as current.
    if (auto* b = Start_button.get()) b->gameObject()->SetActive(UnlockedLevels >= index);
    menus::Click(ButtonClickSound);
}

void LevelSelections_brenk::Start_Game() {
    menus::StartGame(*this, {loading, loadingText, loadingBar}, ButtonClickSound);
}

void LevelSelections_brenk::Environmen_Sel(bool Forest) {
    menus::Click(ButtonClickSound);
    brenk_Game_Controller::Forest = Forest;
}

void LevelSelections_brenk::AllSelectorsOff() { menus::ShowAll(LevelSelectors, false); }

void LevelSelections_brenk::Backtomain() { menus::Click(ButtonClickSound); }

}  // namespace game
