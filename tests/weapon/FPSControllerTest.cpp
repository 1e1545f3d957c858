// The first-person view: look, limits, recoil, breath, camera bob, movement through the character
// motor, and the desktop input layer that feeds it and the rifle holder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Screen.h"
#include "support/SceneFixture.h"
#include "platform/core/Random.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/WeaponTypes.h"
#include "weapon/ShotUi.h"
#include "weapon/ViewTypes.h"

namespace {

using namespace platform;
using game::FPSController;

// Records the holder commands it is sent.
class FakeHolder : public Behaviour, public game::FPSGunCommands {
public:
    // Arguments are written into the text, as in "ZoomAdjust -1", so one comparison of the list
    // checks which commands came, in what order, how often and with what values.
    std::vector<std::string> calls;
    void Shoot() override { calls.push_back("Shoot"); }
    void Zoom() override { calls.push_back("Zoom"); }
    void ZoomToggle() override { calls.push_back("ZoomToggle"); }
    void Reload() override { calls.push_back("Reload"); }
    void ZoomAdjust(int d) override { calls.push_back("ZoomAdjust " + std::to_string(d)); }
    void OffsetAdjust(Vector2 d) override {
        calls.push_back("OffsetAdjust " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    }
    void SwitchGun() override { calls.push_back("SwitchGun"); }
};

// Plain pointers that own nothing; they are good only until root is destroyed. The motor and the
// controller sit on root, the camera two levels below it.
struct Rig {
    GameObject* root;
    GameObject* view;  // FPSmain, carries the camera
    Camera* camera;
    CharacterMotorComponent* motor;
    FPSController* fps;
};

// Input and cursor state is global and outlives a scene, so it is put back after a test. SetUp
// calls the base first because Attach needs the engine; TearDown takes the scene down before
// clearing the input its components read.
class FPSView : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        InputSystem::Reset();
        game::RegisterViewTypes();
        InputSystem::Attach(*engine);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        InputSystem::Reset();
        Cursor::visible = true;
        Cursor::lockState = CursorLockMode::None;
    }

    // Root (motor, controller) > "View" (turns) > "FPSCamera" 1.6 above. No capsule: the motor
    // then keeps whatever velocity a test gives it.
    Rig MakeRig(bool capsule = false, bool turnView = true) {
        Rig r{};
        r.root = Spawn("Player");
        if (capsule) r.root->AddComponent<CharacterController>();
        r.motor = r.root->AddComponent<CharacterMotorComponent>();
        r.view = Spawn("View", r.root->transform());
        auto* camObj = Spawn("FPSCamera", r.view->transform());
        camObj->transform()->SetLocalPosition({0, 1.6f, 0});
        r.camera = camObj->AddComponent<Camera>();
        r.fps = r.root->AddComponent<FPSController>();
        // Without FPSmain the controller turns the whole rig instead, which the walking test uses.
        if (turnView) r.fps->FPSmain = Ref<GameObject>(r.view);
        return r;
    }

    static Vector3 Forward(const Rig& r) { return r.camera->transform()->forward(); }
};

// Look input goes through two values: Aim moves the target rotationXtemp by 15 degrees per unit,
// and rotationX closes a third of the gap to it each frame. From 0 toward 15 that gives 5, then 5
// + 10/3 = 8.33.
TEST_F(FPSView, LookFollowsInputWithSensitivityAndSmoothing) {
    Rig r = MakeRig();
    Step();
    EXPECT_EQ(FPSController::instance.get(), r.fps);

    r.fps->Aim({1, 0});
    Step();
    EXPECT_FLOAT_EQ(r.fps->rotationXtemp, 15.f);
    EXPECT_FLOAT_EQ(r.fps->rotationX, 5.f) << "a third of the gap per frame";
    EXPECT_NEAR(r.fps->rotationDif.y, 5.f, 1e-3f) << "the rifle sways with the camera's turn";
    Step();
    EXPECT_FLOAT_EQ(r.fps->rotationXtemp, 15.f) << "one look input turns once";
    EXPECT_FLOAT_EQ(r.fps->rotationX, 5.f + 10.f / 3.f);
    Step(60);
    EXPECT_NEAR(r.fps->rotationX, 15.f, 1e-3f);
    Vector3 f = Forward(r);
    EXPECT_NEAR(f.x, std::sin(15.f * Mathf::Deg2Rad), 1e-4f) << "positive yaw turns toward +X";
    EXPECT_NEAR(f.z, std::cos(15.f * Mathf::Deg2Rad), 1e-4f);

    // The rifle lowers sensitivity while zoomed; "Mouse Y" up looks up.
    r.fps->sensitivityXMult = r.fps->sensitivityYMult = 0.16f;
    r.fps->Aim({1, 1});
    Step();
    EXPECT_FLOAT_EQ(r.fps->rotationXtemp, 15.f + 2.4f);
    EXPECT_FLOAT_EQ(r.fps->rotationYtemp, 2.4f);
    Step(60);
    EXPECT_GT(Forward(r).y, 0.f);

    // Slow motion freezes the view with the world.
    Time::timeScale = 0.01f;
    r.fps->Aim({1, 0});
    const float before = r.fps->rotationX;
    // The multiplier is still 0.16, so 15 * 0.16 = 2.4 degrees are asked for; at full speed ten
    // frames would turn nearly all of it, 2.4 * (1 - (2/3)^10) = 2.36.
    Step(10);
    EXPECT_LT(r.fps->rotationX - before, 0.1f);
}

TEST_F(FPSView, PitchStopsAtLimitsAndYawWrapsToZero) {
    Rig r = MakeRig();
    // 100 units ask for 1500 degrees. If that excess stayed in the target, the equal look down
    // would only bring it back to 0 and the view would not reach -60.
    r.fps->Aim({0, 100});
    Step(40);
    EXPECT_FLOAT_EQ(r.fps->rotationY, 60.f);
    EXPECT_FLOAT_EQ(r.fps->rotationYtemp, 60.f) << "the pitch target is held at the limit too";
    EXPECT_NEAR(Forward(r).y, std::sin(60.f * Mathf::Deg2Rad), 1e-4f);
    r.fps->Aim({0, -100});
    Step(40);
    EXPECT_FLOAT_EQ(r.fps->rotationY, -60.f);

    // Yaw turns freely; reaching a full turn resets both yaw values.
    r.fps->Aim({30, 0});  // a 450 degree target
    float highest = 0.f;
    bool reset = false;
    for (int i = 0; i < 20 && !reset; ++i) {
        Step();
        // The reset drops the yaw from 316.7 to 0. Read raw, that is a turn of -316.7 degrees,
        // which would throw the rifle's sway; the short way round it is 43.3.
        EXPECT_LT(std::fabs(r.fps->rotationDif.y), 180.f) << "turns read the short way round";
        if (r.fps->rotationX == 0.f) reset = true;
        else highest = std::max(highest, r.fps->rotationX);
    }
    EXPECT_TRUE(reset);
    EXPECT_GT(highest, 300.f);
    // Both values must be zeroed: a target left at 450 would pull the yaw round again.
    EXPECT_EQ(r.fps->rotationXtemp, 0.f);
    Step(5);
    EXPECT_EQ(r.fps->rotationX, 0.f) << "and the view stays there";
}

TEST_F(FPSView, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {-370, -360, 360, -10}, {370, -360, 360, 10}, {70, -60, 60, 60}, {-400, -60, 60, -40}, {-750, -360, 360, -360},
    };
    // At most one full turn is added or taken away before the clamp: -400 becomes -40 and lies
    // within the limits of 60, while -750 becomes -390 and is cut to -360.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(FPSView, RecoilKickLiftsTheViewAndDecays) {
    Rig r = MakeRig();
    Step();
    r.fps->Stun(10);
    for (int n = 1; n <= 40; ++n) {
        Step();
        // The kick loses 5% per frame from the first frame on: 10 gives 9.5 after one frame and
        // about 1.29 after 40.
        const float expected = 10.f * std::pow(0.95f, static_cast<float>(n));
        ASSERT_NEAR(r.fps->stunY, expected, 1e-4f) << "frame " << n;
        ASSERT_NEAR(Forward(r).y, std::sin(expected * Mathf::Deg2Rad), 1e-4f) << "frame " << n;
    }
    EXPECT_EQ(r.fps->rotationY, 0.f) << "the kick never moves the aim target";
}

TEST_F(FPSView, HoldingBreathRemovesScopeShake) {
    Rig r = MakeRig();
    // Adds up the size of every change in the two aim targets, so a shake that swings back and
    // forth does not cancel out.
    auto drift = [&](int frames) {
        float sum = 0.f;
        for (int i = 0; i < frames; ++i) {
            const float x = r.fps->rotationXtemp, y = r.fps->rotationYtemp;
            Step();
            sum += std::fabs(r.fps->rotationXtemp - x) + std::fabs(r.fps->rotationYtemp - y);
        }
        return sum;
    };
    EXPECT_EQ(drift(60), 0.f) << "no shake with the scope down";

    r.fps->Noise = true;
    Step(120);
    const float breathing = drift(60);
    EXPECT_GT(breathing, 0.f);

    r.fps->Holdbreath(0);
    Step(30);
    EXPECT_LT(r.fps->breathHolderVal, 0.05f);
    EXPECT_LT(drift(60), breathing * 0.05f);

    r.fps->Holdbreath(1);
    Step(30);
    EXPECT_GT(r.fps->breathHolderVal, 0.95f);
    // A loose bound, since the shake differs from one stretch to the next; it only has to tell a
    // returning shake from a held one, which stays under 5%.
    EXPECT_GT(drift(60), breathing * 0.3f) << "the shake comes back with the breath";

    r.fps->Noise = false;
    Step();
    // The shake left over from the last scoped frame is cleared, or the lowered view could go on
    // drifting.
    EXPECT_EQ(r.fps->noisedeltaX, 0.f);
    EXPECT_EQ(r.fps->noisedeltaY, 0.f);
}

// A held breath lasts the 8 s its bar shows: spent, the shake comes back though the key is still
// held; letting go and holding again draws a full breath. Out of the scope nothing is spent.
TEST_F(FPSView, AHeldBreathRunsOutWithItsBarAndTheNextOneIsFull) {
    Rig r = MakeRig();
    r.fps->Holdbreath(0);
    StepSeconds(10.0);
    EXPECT_FALSE(r.fps->breathSpent()) << "sprinting without the scope spends no breath";
    r.fps->Noise = true;
    // 7.8 s is just short of the limit, and 0.8 s more makes 8.6, which leaves 0.6 s for the shake
    // to ease back in.
    StepSeconds(7.8);
    EXPECT_FALSE(r.fps->breathSpent());
    EXPECT_LT(r.fps->breathHolderVal, 0.05f);
    StepSeconds(0.8);
    EXPECT_TRUE(r.fps->breathSpent());
    EXPECT_GT(r.fps->breathHolderVal, 0.9f) << "a spent breath steadies nothing";
    r.fps->Holdbreath(1);
    Step(1);
    r.fps->Holdbreath(0);
    Step(30);
    EXPECT_FALSE(r.fps->breathSpent());
    EXPECT_LT(r.fps->breathHolderVal, 0.05f) << "a new breath steadies again";
}

// The shake is a rule of a 60-frame second: a window drawing 240 or 1000 frames a second sways
// the scope exactly as fast as 60 frames do (the same shake steps, at the same moments).
TEST_F(FPSView, TheHandShakeKeepsItsPaceAtEveryFrameRate) {
    // Measures the net distance the aim target wanders, not the length of its path. Each rate gets
    // a fresh rig and the same seed, so the random numbers match; the first 2 s are left out while
    // the shake settles.
    auto wander = [&](double dt) {
        Rig r = MakeRig();
        platform::Random::InitState(7);
        r.fps->Noise = true;
        StepSeconds(2.0, dt);
        const float x0 = r.fps->rotationXtemp, y0 = r.fps->rotationYtemp;
        StepSeconds(20.0, dt);
        const float dx = r.fps->rotationXtemp - x0, dy = r.fps->rotationYtemp - y0;
        platform::Destroy(r.root);
        Step(1, dt);
        return std::sqrt(dx * dx + dy * dy) / 20.f;  // degrees a second
    };
    const float at60 = wander(1.0 / 60.0);
    ASSERT_GT(at60, 0.f);
    for (double dt : {1.0 / 120.0, 1.0 / 240.0, 1.0 / 1000.0}) {
        SCOPED_TRACE(1.0 / dt);
        // A shake stepped once per drawn frame would take 1000 / 60, about 16.7 times as many
        // steps at the highest rate, far outside the 10% allowed.
        EXPECT_NEAR(wander(dt) / at60, 1.f, 0.1f);
    }
}

TEST_F(FPSView, CameraBobFollowsWalkingSpeed) {
    // One fixed step per frame, long enough that the camera lands on its target each step.
    Time::maximumDeltaTime = 1.f;
    // The test steps frames of the same 0.5 s. The frame limit is raised above that, or the frames
    // would be cut and the fixed steps would no longer come one per frame.
    Time::fixedDeltaTime = 0.5f;
    // Up to 1.9 there is no frequency, 3 and 6 bob at 1, and 8 bobs at 1.8 with twice the
    // amplitude. Frequency 0 leaves sin 0 = 0 and cos 0 = 1, so a standing camera settles 0.3
    // above its rest height, not at it.
    struct Case {
        float speed, amplitude, frequency;
    } cases[] = {{0.f, 1.f, 0.f}, {1.9f, 1.f, 0.f}, {3.f, 1.f, 1.f}, {6.f, 1.f, 1.f}, {8.f, 2.f, 1.8f}};
    Rig r = MakeRig();
    Step();
    const Vector3 rest = r.fps->localCameraPositionTemp;
    EXPECT_EQ(rest, Vector3(0, 1.6f, 0));
    for (const Case& c : cases) {
        r.motor->velocity = {c.speed, 0, 0};
        for (int i = 0; i < 3; ++i) {
            Step(1, 0.5);
            // The phase follows the fixed clock. The up-and-down runs at twice the rate of the
            // side-to-side, 10 against 5, which gives two dips for one sway.
            const float t = static_cast<float>(Time::fixedTime);
            const Vector3 expected = rest + Vector3{c.amplitude * std::sin(c.frequency * t * 5.f) * 0.2f,
                                                    c.amplitude * std::cos(c.frequency * t * 10.f) * 0.3f, 0.f};
            const Vector3 p = r.camera->transform()->localPosition();
            EXPECT_NEAR(p.x, expected.x, 1e-4f) << "speed " << c.speed << " t " << t;
            EXPECT_NEAR(p.y, expected.y, 1e-4f) << "speed " << c.speed << " t " << t;
            EXPECT_NEAR(p.z, expected.z, 1e-4f);
        }
    }
}

TEST_F(FPSView, StandingStillRestsAboveAndRotationOffsetSettles) {
    Rig r = MakeRig();
    StepSeconds(4.0);
    const Vector3 p = r.camera->transform()->localPosition();
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.y, 1.6f + 0.3f, 1e-3f);

    // The rifle's bolt rolls the camera; it rolls back on its own.
    r.fps->CameraForceRotation({0, 0, 20});
    Step(10);
    const float roll = r.camera->transform()->localEulerAngles().z;
    EXPECT_GT(roll, 1.f);
    EXPECT_LT(roll, 20.f);
    StepSeconds(5.0);
    EXPECT_NEAR(glm::length(r.fps->localCameraRotationOffset), 0.f, 1e-3f);
    // An Euler angle just below zero may read as almost 360; DeltaAngle turns that into a small
    // difference.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, r.camera->transform()->localEulerAngles().z), 0.f, 0.05f);
}

TEST_F(FPSView, MoveIsRelativeToFacingOnTheGround) {
    Rig r = MakeRig();
    // Target and current value are set together, so the view is there at once instead of easing
    // in.
    r.fps->rotationX = r.fps->rotationXtemp = 90.f;  // facing +X
    r.fps->rotationY = r.fps->rotationYtemp = 45.f;  // looking up does not tilt the walk
    Step();
    // Input longer than 1 is cut to 1, then the length is squared: 0.5 gives 0.25, while (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8). A heading of 90 degrees sends z to +X and x to -Z,
    // hence (0.8, 0, -0.6).
    struct Case {
        Vector3 input, expected;
    } cases[] = {
        {{0, 0, 0.5f}, {0.25f, 0, 0}},  // half input, quarter speed
        {{3, 0, 4}, {0.8f, 0, -0.6f}},  // cut to full input, (0.6, 0, 0.8) turned by the heading
        {{-1, 0, 0}, {0, 0, 1}},        // left of +X is +Z
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        r.fps->Move(c.input);
        EXPECT_EQ(r.fps->direction, c.input);
        const Vector3 d = r.motor->inputMoveDirection;
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.input.x << "," << c.input.z;
        EXPECT_NEAR(d.y, 0.f, 1e-5f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << c.input.x << "," << c.input.z;
    }
    r.fps->Jump(true);
    EXPECT_TRUE(r.motor->inputJump);
    r.fps->Boost(1.4f);
    StepSeconds(1.0);
    // What is above 1 falls by a factor of e per second: 0.4 / e = 0.147, so about 1.147 is left.
    EXPECT_NEAR(r.motor->boostMults, 1.f + 0.4f * std::exp(-1.f), 0.01f) << "a boost fades back to 1";
}

TEST_F(FPSView, HideGunPutsTheRifleCameraAwayAfterADelay) {
    Rig r = MakeRig();
    auto* gunCamObj = Spawn("GunCamera", r.view->transform());
    r.fps->GunView = Ref<Camera>(gunCamObj->AddComponent<Camera>());
    // The live rifle, only as far as the overlay goes: inactive, so it runs nothing of its own.
    auto* rifleObj = Spawn("Rifle");
    rifleObj->SetActive(false);
    auto* rifle = rifleObj->AddComponent<game::Gun>();
    auto* overlay = Spawn("ScopeOverlay")->AddComponent<platform::Image>();
    overlay->SetEnabled(false);
    rifle->crossHairOwnUse = Ref<platform::Image>(overlay);
    rifle->Zooming = true;
    game::Gun::instance = Ref<game::Gun>(rifle);
    Step();

    // Scope up: the rifle calls this every frame.
    for (int i = 0; i < 12; ++i) {
        // The repeated calls must not restart the delay. At 60 frames a second 12 calls cover 0.2
        // s, and 24 cover 0.4 s, past the 0.3 s limit.
        r.fps->HideGun(false);
        Step();
    }
    EXPECT_TRUE(r.fps->GunView->enabled()) << "not before 0.3 s";
    EXPECT_FALSE(overlay->enabled());
    for (int i = 0; i < 12; ++i) {
        r.fps->HideGun(false);
        Step();
    }
    EXPECT_FALSE(r.fps->GunView->enabled());
    EXPECT_TRUE(overlay->enabled()) << "the zooming rifle shows its scope overlay";

    r.fps->HideGun(true);
    EXPECT_TRUE(r.fps->GunView->enabled());

    // Lowering the scope inside the delay keeps the rifle in view.
    r.fps->HideGun(false);
    Step(5);
    // This must cancel the hide still waiting, not just show the camera, or the rifle would vanish
    // 0.3 s after the call that asked for it.
    r.fps->HideGun(true);
    StepSeconds(1.0);
    EXPECT_TRUE(r.fps->GunView->enabled());

    // A rifle that is not zooming hides the overlay.
    rifle->Zooming = false;
    r.fps->gunViewZoom();
    EXPECT_FALSE(overlay->enabled());
    // The instance is static; it is cleared here so that the next test does not find this rifle.
    game::Gun::instance.reset();
}

// Puts the real input controller next to a recording holder on one rig. No frame runs in SetUp, so
// a test steps once before it sends input, which gives the controller time to find the view and
// the holder.
class FPSDesktopInput : public FPSView {
protected:
    void SetUp() override {
        FPSView::SetUp();
        rig = MakeRig();
        input = rig.root->AddComponent<game::FPSInputController>();
        holder = rig.root->AddComponent<FakeHolder>();
    }
    Rig rig{};
    game::FPSInputController* input = nullptr;
    FakeHolder* holder = nullptr;
};

TEST_F(FPSDesktopInput, FeedsTheViewAndTheMotor) {
    Step();
    EXPECT_EQ(input->FPSmotor.get(), rig.fps);
    // FakeHolder has two bases, so the cast picks the address of its command part, which is what
    // Commands returns.
    EXPECT_EQ(input->Commands(), static_cast<game::FPSGunCommands*>(holder)) << "found on the own object";
    EXPECT_FALSE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);

    InputSystem::SetAxisOverride("Mouse X", 1.f);
    Step(2);
    InputSystem::ClearAxisOverride("Mouse X");
    Step(2);
    EXPECT_FLOAT_EQ(rig.fps->rotationXtemp, 30.f) << "15 degrees per frame of input";

    InputSystem::SetAxisOverride("Vertical", 0.5f);
    Step();
    EXPECT_NEAR(glm::length(rig.motor->inputMoveDirection), 0.25f, 1e-5f) << "half input, quarter speed";
    InputSystem::ClearAxisOverride("Vertical");

    InputSystem::PressButton("Jump");
    Step();
    EXPECT_TRUE(rig.motor->inputJump);
    InputSystem::ReleaseButton("Jump");
    Step();
    // The jump flag follows the button both ways; left true, the motor would go on being asked to
    // jump.
    EXPECT_FALSE(rig.motor->inputJump);

    // Left Shift sprints and holds the breath.
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step(10);
    EXPECT_GT(rig.motor->boostMults, 1.35f);
    EXPECT_EQ(rig.fps->breathHolderValtarget, 0.f);
    InputSystem::SetKey(KeyCode::LeftShift, false);
    Step();
    EXPECT_EQ(rig.fps->breathHolderValtarget, 1.f);
    StepSeconds(2.0);
    EXPECT_LT(rig.motor->boostMults, 1.1f);
}

TEST_F(FPSDesktopInput, SendsRifleCommandsToTheHolder) {
    Step();
    InputSystem::PressButton("Fire1");
    Step(3);
    InputSystem::ReleaseButton("Fire1");
    Step();
    EXPECT_EQ(holder->calls, std::vector<std::string>(3, "Shoot")) << "every frame while held";

    struct Case {
        KeyCode key;
        const char* call;
    } keys[] = {{KeyCode::R, "Reload"},          {KeyCode::Q, "SwitchGun"},       {KeyCode::Z, "OffsetAdjust 0,-1"},
                {static_cast<KeyCode>(static_cast<int>(KeyCode::W) + 1), "OffsetAdjust 0,1"}, {KeyCode::C, "OffsetAdjust -1,0"}, {KeyCode::V, "OffsetAdjust 1,0"}};
    for (const Case& c : keys) {
        holder->calls.clear();
        InputSystem::SetKey(c.key, true);
        Step(3);
        InputSystem::SetKey(c.key, false);
        // The frame with the key up lets the next press count as a new one, and shows that a
        // release sends nothing.
        Step();
        EXPECT_EQ(holder->calls, std::vector<std::string>{c.call}) << "once per press";
    }

    holder->calls.clear();
    InputSystem::PressButton("Fire2");
    Step(3);
    InputSystem::ReleaseButton("Fire2");
    InputSystem::ScrollWheel(-1);
    Step();
    // Only the direction of the wheel is passed on: a scroll of 2 arrives as 1. The last Step,
    // with no scroll, must add nothing.
    InputSystem::ScrollWheel(2);
    Step();
    Step();
    EXPECT_EQ(holder->calls, (std::vector<std::string>{"Zoom", "ZoomAdjust -1", "ZoomAdjust 1"}));
}

TEST_F(FPSView, WalkingRigMovesWhereItFacesSprintsAndJumps) {
    auto* floor = Spawn("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    Rig r = MakeRig(/*capsule=*/true, /*turnView=*/false);  // the whole rig turns
    r.root->AddComponent<game::FPSInputController>();
    ASSERT_TRUE(StepUntil([&] { return r.motor->grounded; }, 3.0));
    r.fps->rotationX = r.fps->rotationXtemp = 90.f;  // facing +X
    Step();

    // The second after the keys are let go counts toward the distance too; it lets the next walk
    // start from rest with most of the boost gone.
    auto walk = [&](bool sprint) {
        InputSystem::SetKey(KeyCode::LeftShift, sprint);
        InputSystem::SetAxisOverride("Vertical", 1.f);
        const Vector3 start = r.root->transform()->position();
        StepSeconds(1.5);
        InputSystem::ClearAxisOverride("Vertical");
        InputSystem::SetKey(KeyCode::LeftShift, false);
        StepSeconds(1.0);  // come to a stop and let the boost fade
        return r.root->transform()->position() - start;
    };
    const Vector3 walked = walk(false);
    EXPECT_GT(walked.x, 6.f);
    EXPECT_NEAR(walked.z, 0.f, 0.05f);
    const Vector3 sprinted = walk(true);
    EXPECT_GT(sprinted.x, walked.x * 1.25f);

    const float ground = r.root->transform()->position().y;
    InputSystem::PressButton("Jump");
    float top = ground;
    for (int i = 0; i < 30; ++i) {
        Step();
        top = std::max(top, r.root->transform()->position().y);
    }
    InputSystem::ReleaseButton("Jump");
    EXPECT_GT(top - ground, 0.5f);
    EXPECT_TRUE(StepUntil([&] { return r.motor->grounded; }, 3.0));
}

TEST_F(FPSView, PlayerRigRifleAndViewWorkTogether) {
    // Needed before the load: the fixture registers just the view types, and the prefab brings a
    // rifle and its holder as well.
    game::RegisterWeaponTypes();
    std::string error;
    auto roots = LoadText(R"({"objects": [{"prefab": "prefabs/player_rig.json"}]})", &error);
    ASSERT_EQ(roots.size(), 1u) << error;
    GameObject* rig = roots[0];
    // The rig carries its view, motor and desktop input layer itself.
    auto* fps = rig->GetComponent<FPSController>();
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(rig->GetComponent<CharacterMotorComponent>(), nullptr);
    ASSERT_NE(rig->GetComponent<game::FPSInputController>(), nullptr);
    EXPECT_EQ(fps->GunView.get(), Find("GunCamera")->GetComponent<Camera>());
    Step(2);

    EXPECT_EQ(fps->FPSCamera.get(), Find("FPSCamera")->GetComponent<Camera>()) << "the first camera of the rig";
    game::Gun* gun = rig->GetComponent<game::GunHanddle>()->CurrentGun.get();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->FPSmotor(), static_cast<game::PlayerView*>(fps));

    InputSystem::SetKey(KeyCode::Z, true);
    Step();
    InputSystem::SetKey(KeyCode::Z, false);
    Step();
    EXPECT_EQ(gun->Offset, Vector2(0, -1)) << "keys reach the rifle through its holder";

    // Scope up: the rifle sets the shake and the zoomed sensitivity, the rifle camera goes away.
    InputSystem::PressButton("Fire2");
    Step();
    InputSystem::ReleaseButton("Fire2");
    // Has to outlast the 0.3 s delay before the rifle camera is put away.
    StepSeconds(0.6);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_TRUE(fps->Noise);
    EXPECT_FLOAT_EQ(fps->sensitivityXMult, gun->MouseSensitiveZoom);
    EXPECT_FALSE(fps->GunView->enabled());
    ASSERT_TRUE(gun->crossHairOwnUse);
    EXPECT_TRUE(gun->crossHairOwnUse->enabled());

    // A shot kicks the view up.
    InputSystem::PressButton("Fire1");
    Step();
    InputSystem::ReleaseButton("Fire1");
    Step();
    EXPECT_GT(fps->stunY, 5.f);

    // The scope toggles on each press, so this second one lowers it.
    InputSystem::PressButton("Fire2");
    Step();
    InputSystem::ReleaseButton("Fire2");
    Step(2);
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FALSE(fps->Noise);
    EXPECT_TRUE(fps->GunView->enabled());
}

}  // namespace
