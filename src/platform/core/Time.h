#pragma once
// The engine's clock as game code reads it. The frame loop writes the read-only values.
#include <cstdint>

namespace platform {

struct Time {
    // Written by game code; the time scale through WorldSpeed (platform/core/WorldSpeed.h).
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;  // the physics step at normal speed
    static inline float maximumDeltaTime = 1.f / 3.f;

    // Read-only for game code. Inside a fixed step deltaTime reads fixedDeltaTime and time reads fixedTime.
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

// Where real time comes from; tests inject a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds
};

class SteadyClock final : public Clock {
public:
    double Now() override;
};

class ManualClock final : public Clock {
public:
    double Now() override { return now; }
    void Advance(double seconds) { now += seconds; }
    double now = 0.0;
};

}  // namespace platform
