#include "LevelFixture.h"
#include "level/Timer.h"

namespace leveltest {
namespace {

using game::GlobalScripts;
using game::Timer;

TEST(TimerFormat, MinutesAndZeroPaddedSecondsOfOneRoundedSecond) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {125.3f, "2:05"},  // seconds zero-padded
        {59.6f, "1:00"},   // minutes and seconds of the same rounded second
        {120.f, "2:00"},
        {119.5f, "2:00"},
        {9.4f, "0:09"},
        {0.2f, "0:00"},
        {-0.4f, "0:00"},  // never negative
        {300.f, "5:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.seconds), c.shown) << c.seconds;
}

class TimerClock : public LevelFixture {
protected:
    // A timer with a label and a time-up notice; the world is running.
    Timer* Make(float seconds) {
        Load({{"objects",
               json::array({Object("Clock", json::array({Comp("Text", {{"text", "--"}})})),
                            Inactive(Object("Timeup")),
                            Object("Timer", json::array({Comp("Timer", {{"timerText", Ref("Clock")},
                                                                         {"Timeup", Ref("Timeup")}})}))})}});
        Timer* t = Timer::timemanager.get();
        EXPECT_TRUE(t);
        t->time = seconds;
        platform::Time::timeScale = 1.f;  // the objective text has been shown
        return t;
    }
    platform::Text* label() { return Find("Clock")->GetComponent<platform::Text>(); }
};

TEST_F(TimerClock, CreationFreezesTheWorldAndSetsFiveMinutes) {
    Load({{"objects", json::array({Object("Timer", json::array({Comp("Timer")}))})}});
    ASSERT_TRUE(Timer::timemanager);
    EXPECT_FLOAT_EQ(platform::Time::timeScale, Timer::kFrozenTimeScale);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 300.f);
}

TEST_F(TimerClock, WaitsUntilStartedAndShowsTheValueBeforeEachFrame) {
    Timer* t = Make(125.3f);
    Step(30);
    EXPECT_EQ(label()->text, "--");  // the scene's text until the objective is confirmed
    EXPECT_FLOAT_EQ(t->time, 125.3f);

    GlobalScripts::GameStarted = true;
    Step(1, 0.1);
    EXPECT_EQ(label()->text, "2:05");
    EXPECT_NEAR(t->time, 125.2f, 1e-4);

    // Paused: the display keeps its value and counting resumes from there.
    GlobalScripts::GameStarted = false;
    Step(60, 0.1);
    EXPECT_EQ(label()->text, "2:05");
    EXPECT_NEAR(t->time, 125.2f, 1e-4);
}

TEST_F(TimerClock, TurnsRedBelowTenSecondsAndStaysRed) {
    const platform::Color red{1, 0, 0, 1};
    Timer* t = Make(10.01f);
    GlobalScripts::GameStarted = true;
    Step(1, 0.01);
    EXPECT_NE(label()->color, red);  // 10.00 left
    Step(1, 0.02);                   // falls to 9.98
    EXPECT_EQ(label()->color, red);
    t->time = 50.f;  // more time given later does not clear it
    Step(1, 0.1);
    EXPECT_EQ(label()->color, red);
}

TEST_F(TimerClock, TimeOutFailsTheLevelExactlyOnce) {
    Timer* t = Make(1.f);
    GlobalScripts::GameStarted = true;
    StepSeconds(1.5, 0.1);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(Find("Timeup"));  // shown
    EXPECT_EQ(logs.Count("Level_Failed3"), 1u);
    EXPECT_EQ(label()->text, "0:00");  // the last value before zero
    float stopped = t->time;
    StepSeconds(2.0, 0.1);
    EXPECT_EQ(logs.Count("Level_Failed3"), 1u);
    EXPECT_FLOAT_EQ(t->time, stopped);
}

TEST_F(TimerClock, AWonLevelStopsTheClockWithoutATimeOut) {
    Timer* t = Make(3.f);
    GlobalScripts::GameStarted = true;
    Step(1, 0.1);
    GlobalScripts::GameStarted = false;  // the win stops the clock for good
    GlobalScripts::timeOver = true;
    StepSeconds(5.0, 0.1);
    EXPECT_NEAR(t->time, 2.9f, 1e-4);
    EXPECT_EQ(logs.Count("Level_Failed3"), 0u);
    EXPECT_FALSE(Find("Timeup"));
}

TEST_F(TimerClock, CountsGameTimeSoSlowMotionSlowsIt) {
    Timer* t = Make(100.f);
    GlobalScripts::GameStarted = true;
    platform::Time::timeScale = 0.01f;
    StepSeconds(1.0, 0.1);
    EXPECT_NEAR(t->time, 99.99f, 1e-3);
}

}  // namespace
}  // namespace leveltest
