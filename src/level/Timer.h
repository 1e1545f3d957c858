#pragma once
// The level clock: counts the level's time limit down while the level is
// played, shows it as minutes:seconds, turns red in the last ten seconds and
// fails the level once when the time runs out. Its creation freezes the world
// until the objective text starts it moving.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class Timer : public platform::Behaviour {
public:
    static inline platform::Ref<Timer> timemanager;

    // The time scale the world waits at until the objective text.
    static constexpr float kFrozenTimeScale = 0.0000001f;
    static constexpr float kStartSeconds = 300.f;
    static constexpr float kRedBelowSeconds = 10.f;

    platform::Ref<platform::Text> timerText;        // the clock label
    float time = kStartSeconds;                      // seconds of game time left
    platform::Ref<platform::GameObject> Timeup;      // the time-up notice

    void Awake() override;
    void Update() override;

    // The clock text for `seconds` left: minutes and zero-padded seconds taken
    // from the same rounded whole second (125.3 -> "2:05", 59.6 -> "1:00").
    static std::string Format(float seconds);

    static void Reflect(platform::TypeBuilder<Timer>& t) {
        t.field("timerText", &Timer::timerText).field("time", &Timer::time).field("Timeup", &Timer::Timeup);
    }
};

}  // namespace game
