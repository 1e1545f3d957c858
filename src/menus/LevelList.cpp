/*
 * Drives the level buttons and carries a chosen level into the gameplay scene. Highlight records
 * the pressed index in GlobalScripts::CurrLevelIndex, and StartGame then runs LoadingSequence as a
 * coroutine on the calling list. The scene loads in the background while the bar fills, and is let
 * in once both are ready.
 */
#include "menus/LevelList.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "menus/LevelMarkerAnimation.h"
#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/AsyncOperation.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/GlobalScripts.h"
#include "state/Scenes.h"

namespace game::menus {

void LevelButton::SetLocked(platform::GameObject* entry, bool locked) {
    if (!entry) return;
    Show(Child(entry, kLock), locked);
}

// SetLocked changes just the padlock, so a reached level needs this call as well to accept
// presses.
void LevelButton::MakeClickable(platform::GameObject* entry) {
    if (!entry) return;
    if (auto* b = entry->GetComponent<platform::Button>()) b->SetInteractable(true);
}

void LevelButton::MarkCurrent(platform::GameObject* entry) {
    if (!entry) return;
    Show(Child(entry, kMarker), true);
    if (auto* a = entry->GetComponent<LevelMarkerAnimation>()) a->SetEnabled(true);
}

// The index is stored even when no selector matches it; in that case every highlight ends up off.
void Highlight(const std::vector<platform::Ref<platform::GameObject>>& selectors, int index) {
    GlobalScripts::CurrLevelIndex = index;
    ShowAll(selectors, false);
    if (index >= 0 && index < static_cast<int>(selectors.size())) Show(selectors[index], true);
}

// Rounds to the nearest whole percent: a fill of 0.256 gives 25.6, shown as 26%.
std::string LoadingLabel(float fill) {
    return "<size=35>" + std::to_string(static_cast<long>(std::lround(fill * 100.f))) + "%</size>";
}

namespace {

// Takes the panel by value because the coroutine outlives the StartGame call, whose reference may
// be to a temporary. The first wait gives the panel a frame to appear before loading begins.
platform::Coroutine LoadingSequence(LoadingPanel panel) {
    co_await platform::NextFrame{};
    auto op = platform::SceneManager::LoadSceneAsync(std::string(Scenes::GamePlay));
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        platform::Image* bar = nullptr;
        if (auto* go = panel.loadingBar.get()) bar = go->GetComponent<platform::Image>();
        float fill = 0.f;
        if (bar) {
            // At 0.002 a frame an empty bar needs about 500 frames, roughly 8 seconds at 60 frames
            // a second, however fast the scene loads. The clamp ends on exactly 1, which the
            // equality test below relies on.
            bar->fillAmount = std::clamp(bar->fillAmount + kLoadingStep, 0.f, 1.f);
            fill = bar->fillAmount;
        }
        if (auto* t = panel.loadingText.get()) t->SetText(LoadingLabel(fill));
        if (op->progress() >= 0.9f && fill == 1.f) op->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
    if (op->failed()) {
        // A missing or broken gameplay scene: leave the player on a working list.
        spdlog::error("the level could not be loaded: {}", op->error());
        Show(panel.loading, false);
        platform::AudioListener::pause = false;
    }
}

}  // namespace

void StartGame(platform::Behaviour& owner, const LoadingPanel& panel,
               const platform::Ref<platform::AudioSource>& click) {
    platform::AudioListener::pause = true;
    Show(panel.loading, true);
    Click(click);
    owner.StartCoroutine(LoadingSequence(panel));
}

}  // namespace game::menus
