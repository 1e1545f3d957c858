/*
 * Turns slow-motion requests into engine world speed, and ramps the speed back up in real time
 * wherever Update runs.
 */
#include "weapon/TimeManager.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"

namespace game {

using platform::Time;

void TimeManager::Reflect(platform::TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor).field("slowDownLength", &TimeManager::slowDownLength);
}

void TimeManager::ApplyScale(float timeValue) {
    // A scale of 0.05 asks for a physics step of 0.001.
    platform::WorldSpeed::Ask(timeValue, timeValue * 0.02f);
}

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    ApplyScale(timeValue);
}

void TimeManager::Update() {
    float scale = platform::WorldSpeed::Asked();
    // With a length of 2, half a real second adds 0.25; zero length would divide by zero.
    if (slowDownLength > 0.f) scale += Time::unscaledDeltaTime / slowDownLength;
    platform::WorldSpeed::Ask(platform::Mathf::Clamp(scale, 0.000001f, 0.5f));
}

}  // namespace game
