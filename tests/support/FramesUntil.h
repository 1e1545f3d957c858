#pragma once
// Frames until a condition holds, for tests that wait on the game and on its threads.
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace wildscope::testing {

// Runs frames of `dt` until `pred` holds or `maxSeconds` of game time pass; true if it held.
// With `threadWait`, work on other threads (scene loads, file requests) gets that much wall time
// per frame, and frames while `scenes` still reads a scene file on its thread do not count
// against the budget: how long the read takes is the machine's (a loaded one may take many
// seconds), not the game's. A read that never ends still fails, after kReadWallLimit.
inline constexpr std::chrono::seconds kReadWallLimit{180};

template <class Pred>
bool FramesUntil(platform::Engine& engine, Pred pred, double maxSeconds, double dt = 1.0 / 60.0,
                 std::chrono::milliseconds threadWait = {}, const platform::SceneManager* scenes = nullptr) {
    const auto readDeadline = std::chrono::steady_clock::now() + kReadWallLimit;
    for (double t = 0; t < maxSeconds;) {
        if (pred()) return true;
        const bool reading = scenes && scenes->reading() && std::chrono::steady_clock::now() < readDeadline;
        engine.Frame(dt);
        if (threadWait.count() > 0) std::this_thread::sleep_for(threadWait);
        if (!reading) t += dt;
    }
    return pred();
}

}  // namespace wildscope::testing
