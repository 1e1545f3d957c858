// The bullet's sweeps: what it strikes, in which order, and when it goes.
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "platform/core/Engine.h"

namespace wildscope::testing {
namespace {

using namespace platform;

class BulletTest : public ShotFixture {
protected:
    // Fires a plain (not follow) shot straight down +Z from the origin.
    void Fire() {
        BuildRifle(false);
        Step(15);
        gun->Shoot();
        ASSERT_TRUE(gun->bullet);
        flight = gun->bullet->GetComponent<game::AS_Bullet>();
        // Nothing lies within the first sweep here, so the bullet outlives its launch.
        ASSERT_TRUE(StepUntil([&] { return !gun->bullet || flight->launched(); }, 0.2));
    }
    game::AS_Bullet* flight = nullptr;
};

TEST_F(BulletTest, TargetInsideTheFirstSweepIsStruckAtLaunchAndTheBulletGoesThatFrame) {
    Zone("HeadZone", "Head", Vector3(0, 0, 15));
    BuildRifle(false);
    Step(15);
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    // The bullet may leave in the very frame it launches.
    Ref<game::AS_Bullet> f = gun->bullet->GetComponent<game::AS_Bullet>();
    ASSERT_TRUE(StepUntil([&] { return !f || f->launched(); }, 0.2));
    // Launch ran inside the frame just stepped: hits are processed and the bullet is already gone.
    EXPECT_FALSE(gun->bullet);
    EXPECT_EQ(RecordingZone::hits, std::vector<std::string>{"HeadZone"});
    EXPECT_EQ(RecordingZone::damage, std::vector<float>{10.f});
}

TEST_F(BulletTest, TwoZonesInOneSweepAreProcessedNearestFirst) {
    // 100 m out, 0.3 m apart: one 15.8 m flight stretch crosses both.
    Zone("BodyZone", "Body", Vector3(0, 0, 100.3f), Vector3(0.5f, 0.5f, 0.1f));
    Zone("HeadZone", "Head", Vector3(0, 0, 100.f), Vector3(0.5f, 0.5f, 0.1f));
    Fire();
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 1.0));
    EXPECT_EQ(RecordingZone::hits, (std::vector<std::string>{"HeadZone", "BodyZone"}));
    EXPECT_EQ(RecordingZone::damage.size(), 2u);
}

TEST_F(BulletTest, PassesThroughPlayerAndNeverStrikesBehindTheMuzzle) {
    Zone("Behind", "Body", Vector3(0, 0, -1.f));           // inside the first flight sweep's back stretch
    Obstacle("Partner", Vector3(0, 0, 30), Vector3(2.f), "Player");
    Zone("HeadZone", "Head", Vector3(0, 0, 60));
    Fire();
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 1.0));
    EXPECT_EQ(RecordingZone::hits, std::vector<std::string>{"HeadZone"});
}

TEST_F(BulletTest, MissRemovesItselfAfterItsLifetime) {
    Fire();
    StepSeconds(2.8);
    EXPECT_TRUE(gun->bullet);
    StepSeconds(0.4);
    EXPECT_FALSE(gun->bullet);
    EXPECT_TRUE(RecordingZone::hits.empty());
}

TEST_F(BulletTest, SceneryWithoutAZoneStopsTheBulletWithoutDamage) {
    Obstacle("Tree", Vector3(0, 0, 40));
    Zone("HeadZone", "Head", Vector3(0, 0, 60));
    Fire();
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 1.0));
    EXPECT_TRUE(RecordingZone::hits.empty());
    EXPECT_TRUE(RecordingZone::damage.empty());
}

TEST_F(BulletTest, InSlowMotionAnOrganBehindTheBodysFaceIsStruckButNotTheAnimalBehind) {
    // Stretches of a few centimetres: one ends inside the body, short of the organ in it.
    auto animal = [&](const std::string& name, float z) {
        GameObject* root = Spawn(name);
        root->SetTag("Enemy");
        root->transform()->SetPosition(Vector3(0, 0, z));
        return root;
    };
    GameObject* stag = animal("Stag", 100.f);
    Zone("Body", "Body", Vector3(0, 0, 100.5f), Vector3(0.5f, 0.5f, 1.f))->transform()->SetParent(stag->transform(), true);
    Zone("Lungs", "Lungs", Vector3(0, 0, 100.8f), Vector3(0.2f))->transform()->SetParent(stag->transform(), true);
    GameObject* other = animal("Other", 102.f);
    Zone("OtherBody", "Body", Vector3(0, 0, 102.5f), Vector3(0.5f, 0.5f, 1.f))->transform()->SetParent(other->transform(), true);
    Fire();
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet || Distance(gun->bullet->transform()->position(), Vector3(0, 0, 100)) < 30.f; }, 1.0));
    Time::timeScale = 0.005f;
    Time::fixedDeltaTime = 0.02f * Time::timeScale;
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 200.0));
    // The animal is struck once, in the most vital of its zones on the path.
    EXPECT_EQ(RecordingZone::hits, (std::vector<std::string>{"Lungs"}));
}

}  // namespace
}  // namespace wildscope::testing
