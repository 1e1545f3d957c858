// The win check's edge cases in the shipped scene: the last hunting level, a mission
// level's next button, and the organ levels that ask for a lung or a brain shot.
#include "HudFixture.h"

namespace hudtest {
namespace {

using game::GlobalScripts;
using platform::Time;

class LevelEnd : public HudFixture {
protected:
    void Play(int level, bool forest = true) {
        ASSERT_TRUE(Open(level, forest));
        TypeAndConfirm();
    }
};

TEST_F(LevelEnd, WinningLevelFourteenOpensFifteenAndNextGoesToTheLevelLists) {
    keys().SetInt("Unlocked", 14);
    Play(14);
    KillTarget();
    StepSeconds(3.1);
    EXPECT_EQ(keys().GetInt("Unlocked"), 15);
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 10.0));
    Tap("SuccessPanel/Window/NextButton");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 15);
    EXPECT_TRUE(Asked("brenk_LevelSelections"));
}

TEST_F(LevelEnd, ReplayingAPassedLevelRaisesNothing) {
    keys().SetInt("Unlocked1", 6);
    Play(2, false);
    KillTarget();
    StepSeconds(3.1);
    EXPECT_EQ(keys().GetInt("Unlocked1"), 6);
    EXPECT_EQ(keys().GetInt("Unlocked"), 0);
}

TEST_F(LevelEnd, AWonMissionLevelShowsItsEndScreenAndNextGoesHome) {
    Play(20);
    EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), "0/" + std::to_string(hud().kills[20]));
    KillTarget();
    EXPECT_FALSE(Shown("GoodJobPanel"));  // no story in mission levels
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(Shown("MissionCompletePanel"));
    Tap("MissionCompletePanel/Window/NextButton");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 20);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
    EXPECT_TRUE(Asked("brenk_Main_menu"));
}

TEST_F(LevelEnd, OrganLevels) {
    struct Case {
        int level;
        bool lung, heart, brain;
        bool zoneMiss;  // the miss message and the failed panel follow
    };
    const Case cases[] = {
        {27, false, false, false, true},  // no lung hit
        {27, true, false, false, false},
        {28, false, true, true, false},   // brain with another organ: only the completion
        {28, false, false, true, false},
        {29, false, false, true, true},   // no heart hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        keys().SetInt("Unlocked", 0);
        Play(c.level);
        game::bulletRayHit::lung_s = c.lung;
        game::bulletRayHit::Heart_s = c.heart;
        game::bulletRayHit::brain_s = c.brain;
        KillTarget();
        StepSeconds(1.6);
        EXPECT_EQ(Shown("FailedText"), c.zoneMiss);
        if (c.zoneMiss) {
            EXPECT_EQ(TextOf("FailedText"), "Sorry You Failed to Shoot the Target Point");
        }
        StepSeconds(1.5);
        // Completion runs in every case, so the progress is raised even beside a failure.
        EXPECT_GE(keys().GetInt("Unlocked"), 1);
        EXPECT_EQ(Shown("FailedPanel"), c.zoneMiss);
        EXPECT_EQ(Shown("MissionCompletePanel"), !c.zoneMiss);
        EXPECT_FALSE(Shown("FailedText"));
        EXPECT_FLOAT_EQ(Time::timeScale, c.zoneMiss ? 0.0001f : 0.001f);
        EXPECT_EQ(logs.Count("fail2"), c.zoneMiss ? 1u : 0u);
        Clean();
        logs.Clear();
    }
}

}  // namespace
}  // namespace hudtest
