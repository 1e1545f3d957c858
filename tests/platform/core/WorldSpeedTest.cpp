#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"

using namespace platform;

namespace {

class WorldSpeedTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

// A panel's scale stands whatever is asked behind it; the latest ask (with its physics step)
// applies when the panel goes, and a later panel takes the hold over.
TEST_F(WorldSpeedTest, APanelHoldsAndTheLatestAskAppliesWhenItGoes) {
    WorldSpeed::Ask(0.01f, 0.0002f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.0002f);

    WorldSpeed::Hold(0.001f);
    EXPECT_TRUE(WorldSpeed::Held());
    EXPECT_FLOAT_EQ(WorldSpeed::Asked(), 0.01f) << "the shot's own speed, not the panel's";
    WorldSpeed::Ask(0.25f);
    WorldSpeed::Ask(1.f, 0.02f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.0002f);
    EXPECT_FLOAT_EQ(WorldSpeed::Asked(), 1.f);

    WorldSpeed::Hold(0.0001f);  // failed over paused
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_FLOAT_EQ(WorldSpeed::Asked(), 1.f);

    WorldSpeed::Release();
    EXPECT_FALSE(WorldSpeed::Held());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    WorldSpeed::Release();  // nothing held: nothing changes
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

// A new start and a scene change leave no panel holding.
TEST_F(WorldSpeedTest, ResetAndSceneChangeDropTheHold) {
    WorldSpeed::Ask(0.0000005f, 0.02f * 0.0000005f);  // a kill cam easing from a frozen world
    WorldSpeed::Hold(0.001f);
    WorldSpeed::Reset(0.0000001f);
    EXPECT_FALSE(WorldSpeed::Held());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f) << "the old slow motion's physics step stays behind";
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0000001f);
    WorldSpeed::Ask(1.f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);

    WorldSpeed::Hold(0.001f);
    WorldSpeed::SceneChanged();
    EXPECT_FALSE(WorldSpeed::Held());
    WorldSpeed::Ask(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
}

}  // namespace
