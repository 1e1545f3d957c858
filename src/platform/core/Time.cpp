/*
 * Puts the clock's shared values back to their starting state, and reads real time in seconds from
 * the steady clock, which never runs backwards.
 */
#include "platform/core/Time.h"

#include <chrono>

#include "platform/core/WorldSpeed.h"

namespace platform {

void Time::Reset() {
    timeScale = 1.f;
    fixedDeltaTime = kDefaultFixedDeltaTime;
    maximumDeltaTime = 1.f / 3.f;
    deltaTime = unscaledDeltaTime = 0.f;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
    // Also drops a panel's hold and any ask kept behind it.
    WorldSpeed::Reset(1.f);
}

double SteadyClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
