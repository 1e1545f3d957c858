// The action camera and its presets: which preset a bullet gets, the time scales and the view
// hand-over of a filmed shot, the wall pull-in, and CameraFollowRotate.
#include <gtest/gtest.h>

#include <set>

#include "ShotFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "weapon/AP_BulletFollowPreset1.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/BulletFollower.h"
#include "weapon/CameraFollowRotate.h"
#include "weapon/PresetRange.h"
#include "weapon/bulletDetector.h"

namespace wildscope::testing {
namespace {

using namespace platform;
using game::AS_ActionCamera;

// The player's Camera keeps the view and the action camera's own Camera is switched off, so a test
// can follow the hand-over by reading the two enabled flags. Each test adds the presets it needs;
// where a preset callback is called by hand, Props supplies the bullet and the zone it takes.
class ActionCameraTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        player = Spawn("PlayerCamera")->AddComponent<Camera>();
        Spawn("Detector")->AddComponent<game::bulletDetector>();
        GameObject* go = Spawn("ActionCamera");
        own = go->AddComponent<Camera>();
        own->SetEnabled(false);
        action = go->AddComponent<AS_ActionCamera>();
    }
    template <class P>
    P* Preset(const std::string& name) {
        auto* p = Spawn(name)->AddComponent<P>();
        // Appends, so the order of calls gives the index: the first preset made is 0, the second
        // 1.
        action->ActionPresets.emplace_back(p);
        return p;
    }
    // A bullet and a hit zone the presets can be handed (the bullet never flies).
    void Props() {
        GameObject* b = Spawn("Slug");
        // Switched off before the AS_Bullet is added, so that component gets no frame of its own;
        // it is only an argument for the callbacks.
        b->SetActive(false);
        b->transform()->SetPosition({0, 1, 0});
        bullet = b->AddComponent<game::AS_Bullet>();
        zone = Zone("Head", "Head", {0, 1, 60})->GetComponent<game::AS_BulletHiter>();
    }

    Camera* player = nullptr;
    Camera* own = nullptr;
    AS_ActionCamera* action = nullptr;
    game::AS_Bullet* bullet = nullptr;
    game::AS_BulletHiter* zone = nullptr;
};

TEST_F(ActionCameraTest, PresetIndexOrARandomPreset) {
    EXPECT_EQ(action->GetPresets(), nullptr) << "an empty list gives none";
    auto* a = Preset<game::BulletFollower>("A");
    auto* b = Preset<game::AP_BulletFollowPreset1>("B");
    action->RandomIndex = false;
    action->PresetIndex = 1;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(action->GetPresets(), b);
    action->PresetIndex = 5;  // not an index: random
    std::set<game::AS_ActionPreset*> seen;
    // 50 draws make it next to impossible that an even draw misses one of the two presets: about 2
    // chances in 2^50.
    for (int i = 0; i < 50; ++i) seen.insert(action->GetPresets());
    EXPECT_EQ(seen, (std::set<game::AS_ActionPreset*>{a, b}));
}

TEST_F(ActionCameraTest, BulletFollowerTimeScalesAndTheHandBack) {
    auto* preset = Preset<game::BulletFollower>("Follower");
    Props();
    Step(1);  // Start: the presets find the camera
    Time::timeScale = 1.f;
    preset->FirstDetected(*bullet, *zone, {0, 1, 60});
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(player->enabled()) << "the action camera takes the view";
    Step(1);
    // Each frame closes half the gap to 0.015: (1 + 0.015) / 2 = 0.5075, then (0.5075 + 0.015) / 2
    // = 0.26125.
    EXPECT_NEAR(Time::timeScale, 0.5075f, 1e-5f);
    Step(1);
    EXPECT_NEAR(Time::timeScale, 0.26125f, 1e-4f);
    EXPECT_NEAR(Time::fixedDeltaTime, 0.02f * Time::timeScale, 1e-6f);

    // A second first sight while the action runs changes nothing.
    action->LengthMult = 0.7f;
    // 0.7 is a marker: it survives only if the second call leaves LengthMult alone.
    preset->FirstDetected(*bullet, *zone, {0, 1, 60});
    EXPECT_FLOAT_EQ(action->LengthMult, 0.7f);

    Step(1);
    preset->TargetHited(*bullet, *zone, {0, 1, 60});
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "the strike jumps to half speed at once";
    // Timed on the real clock, since the scaled one runs at half speed here: 2 real seconds would
    // read as 1.
    const double struck = Time::realtimeSinceStartup;
    StepUntil([&] { return Time::realtimeSinceStartup - struck >= 1.5; }, 3.0);
    EXPECT_NEAR(Time::timeScale, 0.5f, 1e-4f);
    StepUntil([&] { return Time::realtimeSinceStartup - struck >= 1.7; }, 3.0);
    EXPECT_GT(Time::timeScale, 0.7f) << "after 1.6 real seconds it eases back toward 1";
    EXPECT_TRUE(own->enabled());
    StepUntil([&] { return Time::realtimeSinceStartup - struck >= 1.95; }, 3.0);
    EXPECT_TRUE(own->enabled()) << "still filming just before 2 s";
    StepUntil([&] { return Time::realtimeSinceStartup - struck >= 2.05; }, 3.0);
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(player->enabled()) << "the view goes back 2 real seconds after the strike";
    EXPECT_NEAR(Time::timeScale, 1.f, 1e-3f);
}

TEST_F(ActionCameraTest, AnotherTimeSystemKeepsTheTimeScaleUntilTheCameraOwnsIt) {
    action->HaveAnotherTimeSytem = true;
    Step(1);
    Time::timeScale = 0.01f;  // the follow shot's
    Step(5);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    // A slow motion the camera starts itself overrides the flag for as long as it lasts, then the
    // scale returns to 1.
    action->SlowmotionNow(0.2f, 1.f);
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.2f);
    StepSeconds(1.5);
    EXPECT_NEAR(Time::timeScale, 1.f, 1e-3f) << "its own slow motion ends by itself";
    // 0.3 is neither the slow motion's 0.2 nor the normal 1, so a camera still writing the scale
    // would be noticed.
    Time::timeScale = 0.3f;
    Step(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f) << "and it lets go again";
}

TEST_F(ActionCameraTest, AWallPullsTheCameraIn) {
    Step(1);
    // Centred on z = -5 and 0.5 deep, the wall turns its near face to the target at -5 + 0.25 =
    // -4.75. The camera asks for 15 m, beyond the wall, and so ends 4.75 m from the origin.
    Obstacle("Wall", {0, 0, -5}, {6, 6, 0.5f});
    action->transform()->SetPosition({0, 0, -10});
    action->SetLookAtPosition({0, 0, 0});
    action->LengthMult = 1.f;
    action->SetPositionDistance({0, 0, 0}, false);  // 15 m back along -Z
    action->ActionBullet(5.f);
    Step(4);
    EXPECT_TRUE(action->onWallCollision);
    EXPECT_NEAR(action->lengthCast, 4.75f, 0.05f);
    EXPECT_NEAR(action->transform()->position().z, -4.75f, 0.05f) << "in front of the wall";
    // Without collisions the camera stays where it was sent.
    action->CollisionEnabled = false;
    // z = -10 lies behind the wall again. The first half left the flag true, so false here means
    // it is also cleared, not just no longer set.
    action->SetPosition({0, 0, -10}, false);
    Step(2);
    EXPECT_FALSE(action->onWallCollision);
}

TEST_F(ActionCameraTest, CameraFollowRotateKeepsItsOffsetAndLooks) {
    GameObject* target = Spawn("Target");
    target->transform()->SetPosition({10, 0, 0});
    target->transform()->SetEulerAngles({0, 90, 0});
    auto* f = Spawn("Chaser")->AddComponent<game::CameraFollowRotate>();
    f->target = target;
    f->offsetPosition = {0, 2, -4};
    Step(1);
    // A yaw of 90 degrees turns the target's forward to +X, so 4 m back is x = 10 - 4 = 6, and the
    // camera looks along (10, 0, 0) - (6, 2, 0) = (4, -2, 0).
    EXPECT_NEAR(Distance(f->transform()->position(), {6, 2, 0}), 0.f, 1e-4f) << "local offset: behind the target";
    EXPECT_NEAR(Distance(f->transform()->forward(), Normalized(Vector3(4, -2, 0))), 0.f, 1e-4f);
    f->offsetPositionSpace = game::OffsetSpace::World;
    f->lookAt = false;
    Step(1);
    EXPECT_NEAR(Distance(f->transform()->position(), {10, 2, -4}), 0.f, 1e-4f);
    EXPECT_NEAR(Angle(f->transform()->rotation(), target->transform()->rotation()), 0.f, 1e-2f);
    f->target = nullptr;
    Step(1);
    EXPECT_TRUE(logs.Contains("Missing target ref !"));
}

// The preset range scene fires one shot per preset: every preset takes the view for its shot and
// slows the world, and every time the shooter gets the view back.
class ActionPresetScene : public ShotFixture {};

TEST_F(ActionPresetScene, EveryPresetFilmsItsShotAndHandsBack) {
    ASSERT_TRUE(LoadScene("action_presets"));
    auto* driver = FindObjectOfType<game::PresetRange>();
    auto* action = FindObjectOfType<AS_ActionCamera>();
    ASSERT_TRUE(driver && action);
    Camera* shooter = GameObject::Find("Shooter")->GetComponent<Camera>();
    Camera* own = action->GetComponent<Camera>();
    const int n = static_cast<int>(action->ActionPresets.size());
    ASSERT_EQ(n, 7);
    std::set<int> filmed, slowed;
    // Runs until the shot after the last preset's, so preset 6 is watched for its whole turn. The
    // cap of 60 * 120 = 7200 frames ends the loop if the driver stalls.
    for (int frame = 0; frame < 60 * 120 && driver->shotsFired() <= n; ++frame) {
        Step(1);
        // Shot 1 belongs to preset 0 and shot 7 to preset 6; shot 8 wraps to 0. Before the first
        // shot this is -1, which the next line keeps out of the sets.
        const int current = (driver->shotsFired() - 1) % n;
        if (driver->shotsFired() == 0) continue;
        if (own->enabled()) {
            filmed.insert(current);
            EXPECT_FALSE(shooter->enabled());
        }
        if (Time::timeScale < 0.5f) slowed.insert(current);
    }
    EXPECT_GT(driver->shotsFired(), n) << "every preset had its shot";
    EXPECT_EQ(filmed, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(slowed, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // The loop ends as the extra shot goes off, which may be filmed in turn, so the hand-back is
    // checked once filming is over.
    ASSERT_TRUE(StepUntil([&] { return !action->filming(); }, 30.0));
    EXPECT_TRUE(shooter->enabled());
    EXPECT_FALSE(own->enabled());
}

}  // namespace
}  // namespace wildscope::testing
