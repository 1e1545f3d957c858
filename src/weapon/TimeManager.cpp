/*
 * Writes the global clock: a request sets the scale at once, and Update ramps it up afterwards.
 */
#include "weapon/TimeManager.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace game {

using platform::Time;

void TimeManager::Reflect(platform::TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor).field("slowDownLength", &TimeManager::slowDownLength);
}

void TimeManager::ApplyScale(float timeValue) {
    Time::timeScale = timeValue;
    // A scale of 0.05 gives a step of 0.001.
    Time::fixedDeltaTime = Time::timeScale * 0.02f;
}

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    ApplyScale(timeValue);
}

void TimeManager::Update() {
    // Unscaled time keeps slow motion from slowing its own ramp: length 2 adds 0.5 per real
    // second. The test avoids dividing by zero.
    if (slowDownLength > 0.f) Time::timeScale += Time::unscaledDeltaTime / slowDownLength;
    Time::timeScale = platform::Mathf::Clamp(Time::timeScale, 0.000001f, 0.5f);
}

}  // namespace game
