#pragma once
// What the two level lists share: the parts of a level button, and the start of a level behind
// the loading panel.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game::menus {

// A level button carries its label (child 0), the padlock (child 1) and the current-level marker
// (child 2), and a marker animation that is switched on for the current level.
struct LevelButton {
    static constexpr size_t kLock = 1;
    static constexpr size_t kMarker = 2;
    static void SetLocked(platform::GameObject* entry, bool locked);
    static void MakeClickable(platform::GameObject* entry);
    static void MarkCurrent(platform::GameObject* entry);
};

// The loading bar's step per frame, and the label text for a fill amount.
inline constexpr float kLoadingStep = 0.002f;
std::string LoadingLabel(float fill);

struct LoadingPanel {
    platform::Ref<platform::GameObject> loading;      // optional
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::GameObject> loadingBar;  // carries the fillable image
};

// The fields and handlers both level lists carry under the same names.
template <class C>
void ReflectLevelList(platform::TypeBuilder<C>& t) {
    t.field("Levels", &C::Levels)
        .field("LevelSelectors", &C::LevelSelectors)
        .field("loading", &C::loading)
        .field("loadingText", &C::loadingText)
        .field("loadingBar", &C::loadingBar)
        .field("Start_button", &C::Start_button)
        .field("ButtonClickSound", &C::ButtonClickSound)
        .field("LevelsSelectionPanel", &C::LevelsSelectionPanel)
        .field("Obj_text", &C::Obj_text)
        .method("SelectLevel", &C::SelectLevel)
        .method("Start_Game", &C::Start_Game)
        .method("SelectLevelAnimal", &C::SelectLevelAnimal)
        .method("AllSelectorsOff", &C::AllSelectorsOff)
        .method("backtoLevel", &C::backtoLevel);
}

// Pressing a level: it becomes the current level and only its highlight shows.
void Highlight(const std::vector<platform::Ref<platform::GameObject>>& selectors, int index);

// Pauses the audio, shows the panel, clicks and starts loading the gameplay scene on `owner`.
void StartGame(platform::Behaviour& owner, const LoadingPanel& panel,
               const platform::Ref<platform::AudioSource>& click);

}  // namespace game::menus
