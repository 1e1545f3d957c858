#include "level/Timer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "state/GlobalScripts.h"

namespace game {

namespace {

std::string MinutesOf(float t) { return std::to_string(static_cast<long long>(std::trunc(t)) / 60); }

std::string SecondsOf(float t) {
    // Rounded half away from zero; a tiny negative remainder shows as 0, not -0.
    long long s = std::llround(std::fmod(static_cast<double>(t), 60.0));
    return std::to_string(s);
}

}  // namespace

void Timer::Awake() {
    time = kStartSeconds;
    timemanager = this;
    platform::Time::timeScale = kFrozenTimeScale;
}

std::string Timer::Format(float t) { return MinutesOf(t) + ":" + SecondsOf(t); }

void Timer::Update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;

    minutes = MinutesOf(time);
    seconds = SecondsOf(time);
    if (timerText) timerText->text = minutes + ":" + seconds;

    time -= platform::Time::deltaTime;

    if (time < kRedBelowSeconds && timerText) timerText->color = platform::Color{1, 0, 0, 1};
    if (time <= 0.f && !GlobalScripts::timeOver) {
        // Set before the failure is reported so the level fails only once.
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->SetActive(true);
        if (auto* hud = brenk_GamePlay_UI_Handler::instance.get()) hud->Level_Failed();
        spdlog::info("Level_Failed3");
    }
}

}  // namespace game
