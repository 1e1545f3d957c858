/*
 * Refreshes the snow list on each enable and decides which levels can be started. Two progress
 * values count: Unlocked1 says how far the snow levels are reached, and Unlocked, the forest
 * progress, says whether they are open. The current-level marker is not set here;
 * LevelSelections_brenk does that through its lookAtArray.
 */
#include "menus/brenk_LevelSelections.h"

#include "menus/MenuCommon.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/device/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace game {

void brenk_LevelSelections::Reflect(platform::TypeBuilder<brenk_LevelSelections>& t) {
    using C = brenk_LevelSelections;
    menus::ReflectLevelList(t);
    t.field("borders", &C::borders)
        .field("unlocklevel", &C::unlocklevel)
        .field("BackMain", &C::BackMain)
        .method("Select_Env", &C::Select_Env);
}

void brenk_LevelSelections::OnEnable() {
    menus::Show(BackMain, true);
    Start_();
}

void brenk_LevelSelections::Start_() {
    // Drops cached assets that nothing refers to any more before the list is shown.
    platform::DefaultAssetCache::Get().ReleaseUnreferenced();
    auto& store = platform::KeyValueStore::Current();
    const int m = static_cast<int>(Levels.size());
    UnlockedLevelss = store.GetInt(PrefKeys::Unlocked1);
    // The same cap as in the forest list: with 10 buttons a stored 10 becomes 9 and is saved,
    // while an empty list leaves the store alone.
    if (m > 0 && UnlockedLevelss >= m) {
        store.SetInt(PrefKeys::Unlocked1, m - 1);
        UnlockedLevelss = m - 1;
    }
    menus::ShowAll(Levels, true);
    const bool forestAllows = store.GetInt(PrefKeys::Unlocked) >= kSnowUnpadlocked;
    for (int i = 0; i < m; ++i) {
        platform::GameObject* entry = Levels[i].get();
        if (i > UnlockedLevelss) {
            menus::LevelButton::SetLocked(entry, true);
        } else {
            // A reached level keeps its padlock until the forest progress is high enough, yet it
            // takes presses either way; starting it is decided in SelectLevel.
            menus::LevelButton::SetLocked(entry, !forestAllows);
            menus::LevelButton::MakeClickable(entry);
        }
    }
}

void brenk_LevelSelections::SelectLevel(int index) {
    menus::Highlight(LevelSelectors, index);
    if (auto* b = Start_button.get()) {
        // A level beyond the snow progress hides the start button, and a reached one shows it if
        // the forest progress suffices. If it does not, the button keeps the state it had. The
        // forest value is read afresh on each press, while the snow value is the one from the last
        // refresh.
        if (UnlockedLevelss < index)
            b->gameObject()->SetActive(false);
        else if (platform::KeyValueStore::Current().GetInt(PrefKeys::Unlocked) >= kSnowStartable)
            b->gameObject()->SetActive(true);
    }
    menus::Click(ButtonClickSound);
}

void brenk_LevelSelections::Start_Game() {
    menus::StartGame(*this, {loading, loadingText, loadingBar}, ButtonClickSound);
}

void brenk_LevelSelections::backtoLevel() { platform::SceneManager::LoadScene(std::string(Scenes::MainMenu)); }

void brenk_LevelSelections::Select_Env() { menus::Click(ButtonClickSound); }

void brenk_LevelSelections::AllSelectorsOff() { menus::ShowAll(LevelSelectors, false); }

}  // namespace game
