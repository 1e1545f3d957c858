#include "level/Timer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "state/GlobalScripts.h"

namespace game {

namespace {

// The clock reading of `t` seconds left: minutes and zero-padded seconds of the
// same whole second, rounded half away from zero (59.6 -> "1:00", 125.3 -> "2:05").
std::string Reading(float t) {
    const long long whole = std::max(0LL, std::llround(static_cast<double>(t)));
    const long long secs = whole % 60;
    return std::to_string(whole / 60) + ":" + (secs < 10 ? "0" : "") + std::to_string(secs);
}

}  // namespace

void Timer::Awake() {
    time = kStartSeconds;
    timemanager = this;
    platform::WorldSpeed::Reset(kFrozenTimeScale);
}

std::string Timer::Format(float t) { return Reading(t); }

void Timer::Update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;

    if (timerText) timerText->text = Reading(time);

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
