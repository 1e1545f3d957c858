#include "hud/ScoreManager.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "state/SavedInt.h"

namespace game {

using namespace platform;

void ScoreManager::Reflect(TypeBuilder<ScoreManager>& t) {
    t.field("skin", &ScoreManager::skin).field("Score", &ScoreManager::Score).field("BestDistance", &ScoreManager::BestDistance);
}

void ScoreManager::Start() {
    Score = 0;
    BestDistance = 0.f;
}

int ScoreManager::KillPoints(int score, float distance) {
    // A far shot must not wrap the sum: the products are formed wide and saturate.
    const double steps = std::trunc(static_cast<double>(distance) * 0.1);
    // Each full 10 m adds the base score once more, and the distance factor multiplies the result:
    // 10 points at 605 m give 10 * 61 * 2 = 1220.
    const double base = static_cast<double>(score) * (steps + 1.0);
    // The bounds are strict, so exactly 500 m still counts with factor 1.
    const double factor = distance > 1500.f ? 10.0 : distance > 1000.f ? 5.0 : distance > 500.f ? 2.0 : 1.0;
    const double points = base * factor;
    // Both limits are tested before the cast, because converting a double outside the int range is
    // undefined behaviour.
    if (points >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (points <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(points);
}

void ScoreManager::AddScore(int score, float distance) {
    lastestDistance = distance;
    scorePlus = KillPoints(score, distance);
    Score = SaturatingAdd(Score, scorePlus);
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    timeTemp = Time::time;
    // The distance and points join the kill's one line on the HUD.
    if (auto* hud = brenk_GamePlay_UI_Handler::instance.get(); hud && !hud->PanelShown())
        hud->ShowDistanceScore(distance, scorePlus);
}

void ScoreManager::Update() {
    if (showdistance && Time::time >= timeTemp + 3.0) showdistance = false;
}

bool ScoreManager::popupShown() const {
    // Drawn above every canvas, it would cover the end and pause panels' text.
    const auto* hud = brenk_GamePlay_UI_Handler::instance.get();
    return showdistance && !(hud && hud->PanelShown());
}

void ScoreManager::OnGUI() {
    GUIStyle style = skin;
    style.fontSize = 35;
    style.alignment = TextAnchor::MiddleLeft;
    GUI::Label(Rect{20, 20, 300, 40}, fmt::format("SCORE {}", Score), style);
    style.fontSize = 20;
    GUI::Label(Rect{20, 60, 300, 40}, fmt::format("BEST {} M.", static_cast<long long>(std::floor(BestDistance))), style);
    // Without the level's HUD the last kill is drawn here; with it, it is part of the HUD's kill line.
    if (!popupShown() || brenk_GamePlay_UI_Handler::instance) return;
    style.fontSize = 35;
    style.alignment = TextAnchor::MiddleCenter;
    const float left = static_cast<float>(Screen::width) / 2.f - 150.f;
    const float top = static_cast<float>(Screen::height) / 2.f - 50.f;
    GUI::Label(Rect{left, top, 300, 100},
               fmt::format("{} M.\n+{}", static_cast<long long>(std::floor(lastestDistance)), scorePlus), style);
}

}  // namespace game
