// The follow shot end to end: cameras and time scales from the shot to the return to the scope.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotFixture.h"
#include "platform/core/Engine.h"
#include "platform/device/KeyValueStore.h"
#include "weapon/SmoothFollow.h"
#include "weapon/TimeManager.h"
#include "weapon/AP_KillCam.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/bulletDetector.h"
#include "weapon/bulletRayHit.h"
#include "weapon/camRAy.h"
#include "weapon/follow.h"

namespace wildscope::testing {
namespace {

using namespace platform;

// Fires the rifle and checks which cameras are on, how fast time runs and where the view ends up,
// from the trigger to the return to the scope. SetUp builds the cameras, the time manager, the
// bullet detector and the aim ray by hand and wires them to the gun. The tests then put targets or
// trees on the line of fire, step frames until the bullet or a camera reaches a given state, and
// read the result. ExpectScope is the shared end state and depends on the pose CamResetPose gave
// the follow camera. The time scale and followChk are static state, so they are read directly and
// not through the gun.
class FollowShotTest : public ShotFixture {
protected:
    // The base SetUp and BuildRifle come first because the lines below use the inherited
    // fpsCamera, bulletTemplate and gun. The rest is wired before the frames at the end run, so
    // the first shot finds all its references set.
    void SetUp() override {
        ShotFixture::SetUp();
        BuildRifle(false);
        bulletTemplate->AddComponent<game::bulletRayHit>();
        GameObject* cam = fpsCamera->gameObject();

        gunCam = Spawn("GunCamera", cam->transform())->AddComponent<Camera>();
        GameObject* fc = Spawn("FollowCamera", cam->transform());
        followCam = fc->AddComponent<Camera>();
        // The follow camera and its SmoothFollow both start off, so a test that finds either one
        // on knows the shot switched it on.
        followCam->SetEnabled(false);
        smooth = fc->AddComponent<game::SmoothFollow>();
        smooth->SetEnabled(false);
        smooth->distance = 1.f;
        smooth->height = 0.2f;
        GameObject* start = Spawn("followInitialPosition", cam->transform());
        start->transform()->SetLocalRotation(Euler(0, 30, 0));
        GameObject* end = Spawn("followCamEndPosition", cam->transform());
        // Where the swing ends, in the scope camera's local space. The first test expects the
        // follow camera within 1e-3 of this point when the bullet launches.
        end->transform()->SetLocalPosition(Vector3(-1.5f, 0.3f, 1.f));
        first = Spawn("firstGun", cam->transform());
        first->SetActive(false);
        part = Spawn("RifleBody", cam->transform());
        animalCam = Spawn("AnimalCamera")->AddComponent<Camera>();

        GameObject* systems = Spawn("ShotSystems");
        time = systems->AddComponent<game::TimeManager>();
        time->SetEnabled(false);  // only its DoSlowotion is used
        auto* detector = systems->AddComponent<game::bulletDetector>();
        // The detector and the gun share one TimeManager.
        detector->time = time;

        GameObject* ui = Spawn("UI");
        aim = Spawn("Aim", ui->transform())->AddComponent<platform::Image>();
        auto* ray = cam->AddComponent<game::camRAy>();
        ray->simpleAim = aim;

        gun->followCam = followCam;
        gun->gunCam = gunCam;
        gun->followInitialPosition = start;
        gun->followCamEndPosition = end;
        gun->firstGun = first;
        gun->gunHideParts = {Ref<GameObject>(part)};
        gun->time = time;
        // The same Image the aim ray paints, so the colour the tests wait for is the one the gun
        // holds.
        gun->simpleAim = aim;
        CamResetPose();
        // Enough frames to pass the rifle's FireRate; a Shoot that came too early would fire
        // nothing.
        Step(15);
    }

    // Sets the follow camera's resting pose relative to the scope camera. ExpectScope compares
    // against the same numbers, so change both together.
    void CamResetPose() {
        followCam->transform()->SetLocalPosition(Vector3(-0.545f, 0.06999969f, -0.982f));
        followCam->transform()->SetLocalRotation(Euler(0, 27.055f, 0));
    }

    // The state every followed shot must leave behind: scope and gun cameras on, follow camera and
    // SmoothFollow off, normal time, and the follow camera back under the scope camera in its
    // resting pose. A camera left on the bullet or in the world would fail the parent check.
    void ExpectScope() {
        EXPECT_TRUE(fpsCamera->enabled());
        EXPECT_TRUE(gunCam->enabled());
        EXPECT_FALSE(followCam->enabled());
        EXPECT_FALSE(smooth->enabled());
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
        // The physics step shrinks with the time scale during the shot, so it has to be restored
        // along with it.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
        Transform* t = followCam->transform();
        EXPECT_EQ(t->parent(), fpsCamera->transform());
        EXPECT_NEAR(glm::distance(t->localPosition(), Vector3(-0.545f, 0.06999969f, -0.982f)), 0.f, 1e-5);
        EXPECT_NEAR(Angle(t->localRotation(), Euler(0, 27.055f, 0)), 0.f, 1e-2);
    }

    // Inactive at the scope and active during a followed shot; part is the reverse, shown at the
    // scope and hidden during the shot.
    GameObject* first = nullptr;
    GameObject* part = nullptr;
    Camera* gunCam = nullptr;
    Camera* followCam = nullptr;
    // Not handed to the gun as the other cameras are, yet a followed shot is expected to switch it
    // off and leave it off.
    Camera* animalCam = nullptr;
    game::SmoothFollow* smooth = nullptr;
    game::TimeManager* time = nullptr;
    platform::Image* aim = nullptr;
};

TEST_F(FollowShotTest, RidesTheBulletInSlowMotionAndReturnsToTheScope) {
    Zone("HeadZone", "Head", Vector3(0, 0, 150), Vector3(0.6f));
    // One frame lets the aim ray find the head and paint the indicator green.
    Step(1);
    ASSERT_EQ(aim->color, Color::green());

    gun->Shoot();
    ASSERT_TRUE(game::follow::followChk);
    // Held as a Ref because the bullet is destroyed at the end of its flight; the waits below test
    // it before using it.
    Ref<game::AS_Bullet> flight = gun->bullet->GetComponent<game::AS_Bullet>();
    // Start and swing.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    // The normal step times the time scale: 0.02 * 0.01 = 0.0002.
    EXPECT_NEAR(Time::fixedDeltaTime, 0.0002f, 1e-9);
    EXPECT_FALSE(fpsCamera->enabled());
    EXPECT_FALSE(gunCam->enabled());
    EXPECT_TRUE(followCam->enabled());
    EXPECT_FALSE(animalCam->enabled());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(part->activeSelf());

    std::vector<float> scales{Time::timeScale};
    // Records the time scale only when it differs from the last entry, so a scale held for
    // hundreds of frames appears once and the list reads as the sequence of changes.
    auto note = [&] {
        if (scales.back() != Time::timeScale) scales.push_back(Time::timeScale);
    };
    // Durations are taken on the real-time clock, since game time hardly advances in slow motion.
    double shotAt = Time::realtimeSinceStartup;
    int fixedSteps = 0;
    double lastFixed = Time::fixedTime;
    // The predicate calls note so that the scale is sampled while waiting, not just at the end of
    // the wait.
    ASSERT_TRUE(StepUntil([&] { note(); return flight && flight->launched(); }, 10.0));
    double toLaunch = Time::realtimeSinceStartup - shotAt;
    EXPECT_NEAR(toLaunch, 4.6, 0.1);
    EXPECT_EQ(followCam->transform()->parent(), gun->bullet->transform()) << "rides the bullet";
    EXPECT_NEAR(glm::distance(followCam->transform()->position(),
                              Find("followCamEndPosition")->transform()->position()),
                0.f, 1e-3)
        << "the swing finished before the launch";

    // Physics keeps about 50 steps per real second in slow motion.
    lastFixed = Time::fixedTime;
    StepSeconds(1.0);
    // Game time gained divided by the step gives the number of physics steps. At scale 0.01, one
    // real second gains 0.01 and 0.01 / 0.0002 = 50; any other scale gives 50 too, as long as the
    // step is 0.02 times the scale.
    fixedSteps = static_cast<int>(std::lround((Time::fixedTime - lastFixed) / Time::fixedDeltaTime));
    EXPECT_NEAR(fixedSteps, 50, 2);
    note();

    // The ride has a second part: about 4.5 real seconds after launch SmoothFollow takes over the
    // camera.
    ASSERT_TRUE(StepUntil([&] { note(); return smooth->enabled(); }, 10.0));
    EXPECT_NEAR(Time::realtimeSinceStartup - shotAt - toLaunch, 4.5, 0.15);
    EXPECT_TRUE(gun->bullet->transform()->Find("Trail")->gameObject()->activeSelf());

    ASSERT_TRUE(StepUntil([&] { note(); return !gun->bullet; }, 60.0));
    note();
    EXPECT_EQ(RecordingZone::hits, std::vector<std::string>{"HeadZone"});
    EXPECT_EQ(keys().GetInt("Coins"), 100) << "rated once, as a head shot";
    EXPECT_FALSE(game::bulletRayHit::Bullet_hitted) << "cleared for the next shot";
    EXPECT_FALSE(game::follow::followChk);
    // Order matters here as well as the values: a skipped, repeated or extra change of speed makes
    // the lists differ. The final 1 is the return to normal time.
    EXPECT_EQ(scales, (std::vector<float>{0.01f, 0.004f, 0.3f, 0.015f, 1.f}));

    Step(1);
    ExpectScope();
    EXPECT_TRUE(part->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(animalCam->enabled()) << "left off by the follow shot";
}

TEST_F(FollowShotTest, TreeBlockingThePathReleasesTheCameraThenTheScopeReturns) {
    Zone("HeadZone", "Head", Vector3(0, 0, 150), Vector3(0.6f));
    Step(1);
    gun->Shoot();
    Ref<game::AS_Bullet> flight = gun->bullet->GetComponent<game::AS_Bullet>();
    ASSERT_TRUE(StepUntil([&] { return flight && flight->launched(); }, 10.0));
    // Placed only after launch. Standing at 100, in front of the head at 150, it would otherwise
    // block the aim line and the shot might not be followed at all.
    Obstacle("Tree", Vector3(0, 0, 100), Vector3(1.f));

    Vector3 releasedAt{0.f};
    float scaleAtRelease = 0.f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The bullet must still exist when the camera has no parent; this proves the camera
            // was let go before the bullet's end and not because of it.
            if (gun->bullet && followCam->transform()->parent() == nullptr) {
                releasedAt = followCam->transform()->position();
                scaleAtRelease = Time::timeScale;
                return true;
            }
            return false;
        },
        30.0));
    EXPECT_FALSE(game::follow::followChk);
    EXPECT_TRUE(followCam->enabled()) << "still watching, released where it was";
    EXPECT_FALSE(fpsCamera->enabled());
    Step(1);
    // The bullet may be gone after this one frame, and then the scope may already be back, so the
    // checks apply only while it lives.
    if (gun->bullet) {
        EXPECT_FLOAT_EQ(Time::timeScale, scaleAtRelease);
        EXPECT_EQ(followCam->transform()->parent(), nullptr);
    }

    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 30.0));
    EXPECT_TRUE(RecordingZone::hits.empty()) << "the tree took the bullet";
    Step(1);
    ExpectScope();
}

TEST_F(FollowShotTest, ShotWithoutAGreenIndicatorIsPlainAndNeverSlows) {
    // Nearly green but not equal to Color::green(), and no target stands on the line of fire.
    aim->color = Color(0.f, 0.99f, 0.f, 1.f);
    gun->simpleAim.reset();
    // A separate Image that the aim ray does not hold, so stepping frames cannot repaint it.
    gun->simpleAim = Spawn("OtherAim")->AddComponent<platform::Image>();
    gun->simpleAim->color = Color(0.f, 0.99f, 0.f, 1.f);
    gun->Shoot();
    EXPECT_FALSE(game::follow::followChk);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    Ref<game::AS_Bullet> flight = gun->bullet->GetComponent<game::AS_Bullet>();
    Step(1);
    EXPECT_TRUE(flight->launched()) << "released 0.01 s later";
    EXPECT_TRUE(fpsCamera->enabled());
    EXPECT_FALSE(followCam->enabled());
}

// The indicator is painted before the frame turns the view; a shot fired after the turn takes the
// line the bullet flies, not the one painted a frame ago: green over an animal, the view moved
// off it, the shot is plain (no follow shot into the ground beyond), and back on it, it follows.
TEST_F(FollowShotTest, TheFollowDecisionIsTheBulletsOwnLine) {
    Zone("HeadZone", "Head", Vector3(0, 0, 60));
    Step(1);
    ASSERT_EQ(aim->color, Color::green());
    // Eight degrees moves the line about 8.4 units sideways at distance 60 (60 * tan 8°), well off
    // the head. No frame is stepped before Shoot, so the indicator is still green from the old
    // view.
    fpsCamera->transform()->SetRotation(Euler(0, 8, 0));  // this frame's turn, after the aim ray
    gun->Shoot();
    EXPECT_FALSE(game::follow::followChk);
    // Nothing but Shoot ran since the turn, so the shot itself repainted the indicator.
    EXPECT_EQ(aim->color, Color::red());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(fpsCamera->enabled()) << "no follow shot";
    // Gives the rifle time to be ready again, or the second Shoot would do nothing.
    StepSeconds(2.0);

    fpsCamera->transform()->SetRotation(Euler(0, 0, 0));
    aim->color = Color::red();  // painted a frame ago, before the view came back onto the head
    gun->Shoot();
    EXPECT_TRUE(game::follow::followChk);
    EXPECT_FALSE(fpsCamera->enabled()) << "the follow shot rides the bullet";
}

// The gameplay kill cam beside the follow shot: the flight is the rifle's; once the view is back
// at the scope the action camera looks at the struck point in its own slow motion, then gives the
// scope back at normal speed. Switched off by its setting, the shot ends at the scope as before.
TEST_F(FollowShotTest, KillCamFilmsTheStruckAnimalAfterTheFollowShot) {
    // Both passes run in one scene, so each ends by destroying its kill cam and head and stepping
    // a frame; a head left over from the first pass would stand on the second one's spot.
    for (bool on : {true, false}) {
        game::AP_KillCam::SetEnabled(on);
        GameObject* kc = Spawn(on ? "KillCam" : "KillCamOff");
        auto* kcCam = kc->AddComponent<Camera>();
        kcCam->SetEnabled(false);
        auto* preset = kc->AddComponent<game::AP_KillCam>();
        auto* action = kc->AddComponent<game::AS_ActionCamera>();
        action->ActionPresets = {Ref<game::AS_ActionPreset>(preset)};
        action->RandomIndex = false;
        action->HaveAnotherTimeSytem = true;
        GameObject* head = Zone(on ? "HeadZone" : "HeadZone2", "Head", Vector3(0, 0, 150), Vector3(0.6f));
        Step(2);
        ASSERT_EQ(aim->color, Color::green());

        gun->Shoot();
        ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 60.0));
        if (!on) {
            Step(3);
            EXPECT_FALSE(kcCam->enabled());
            ExpectScope();
            Destroy(kc);
            Destroy(head);
            Step(1);
            continue;
        }
        ASSERT_TRUE(StepUntil([&] { return kcCam->enabled(); }, 1.0)) << "the kill cam follows the follow shot";
        const double started = Time::realtimeSinceStartup;
        EXPECT_FALSE(fpsCamera->enabled());
        EXPECT_FALSE(gunCam->enabled());
        EXPECT_FALSE(followCam->enabled());
        EXPECT_FLOAT_EQ(Time::timeScale, 0.25f);
        EXPECT_LT(Distance(kc->transform()->position(), Vector3(0, 0, 150)), 6.f) << "close to the struck animal";
        ASSERT_TRUE(StepUntil([&] { return !kcCam->enabled(); }, 5.0));
        // Real time again, so the 0.25 time scale does not stretch the 2.5 seconds.
        EXPECT_NEAR(Time::realtimeSinceStartup - started, 2.5, 0.05);
        StepSeconds(0.5);
        ExpectScope();
        Destroy(kc);
        Destroy(head);
        Step(1);
    }
}

// One follow camera can ride one bullet: of a shot of several pellets the first is followed and the
// rest fly as plain shots, every one of them launched.
TEST_F(FollowShotTest, APelletShotFollowsTheFirstPelletAndLaunchesEveryOther) {
    Zone("HeadZone", "Head", Vector3(0, 0, 150), Vector3(0.6f));
    Step(1);
    gun->BulletNum = 3;
    gun->Shoot();
    ASSERT_TRUE(game::follow::followChk);
    std::vector<GameObject*> pellets = LiveBullets();
    ASSERT_EQ(pellets.size(), 3u);
    GameObject* followed = nullptr;
    std::vector<Ref<game::AS_Bullet>> flights;
    for (GameObject* p : pellets) flights.emplace_back(p->GetComponent<game::AS_Bullet>());
    ASSERT_TRUE(StepUntil(
        [&] {
            // A pellet that is already gone counts as launched, because plain pellets can finish
            // their flight while the followed one is still waiting for the camera swing.
            for (auto& f : flights)
                if (f && !f->launched()) return false;
            return true;
        },
        20.0))
        << "every pellet flies";
    // Looks for the pellet the camera hangs under instead of assuming one, so the comparison below
    // can fail if a different pellet is ridden.
    for (auto& f : flights)
        if (f && followCam->transform()->IsChildOf(*f->transform())) followed = f->gameObject();
    EXPECT_EQ(followed, pellets.front()) << "the camera rides the first pellet";
    ASSERT_TRUE(StepUntil([&] { return !gun->bullet; }, 60.0));
    Step(1);
    ExpectScope();
}

}  // namespace
}  // namespace wildscope::testing
