// Keys, buttons and virtual axes as game code sees them across engine frames.
#include <gtest/gtest.h>

#include "InputFixture.h"

namespace inputtest {
namespace {

using Frame = KeyProbe::Frame;

// Lengths are compared first, so a missing or extra frame fails as surely as a wrong flag.
bool Same(const std::vector<Frame>& got, const std::vector<Frame>& want) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].held != want[i].held || got[i].down != want[i].down || got[i].up != want[i].up) return false;
    return true;
}

TEST_F(InputFixture, KeyEdgesLastExactlyOneEngineFrame) {
    auto* probe = Spawn("probe")->AddComponent<KeyProbe>();
    InputSystem::SetKey(KeyCode::R, true);
    Step(3);
    InputSystem::SetKey(KeyCode::R, false);
    Step(2);
    // The probe adds one entry per Step. Of the three held frames only the first has down set, and
    // up shows in the first frame after the release, when held is already false.
    EXPECT_TRUE(Same(probe->frames, {{true, true, false}, {true, false, false}, {true, false, false},
                                     {false, false, true}, {false, false, false}}));

    // Pressed and released between two frames: held and down for one frame, up on the next.
    probe->frames.clear();
    // Both calls arrive before a frame runs, so the release has to wait for one; applied at once,
    // the press would never be seen.
    InputSystem::SetKey(KeyCode::R, true);
    InputSystem::SetKey(KeyCode::R, false);
    Step(3);
    EXPECT_TRUE(Same(probe->frames, {{true, true, false}, {false, false, true}, {false, false, false}}));
}

TEST_F(InputFixture, ButtonsFollowTheirKeysAndTheFeed) {
    struct Case {
        KeyCode key;
        const char* button;
    };
    // Fire1 and Jump each appear with two keys, which are driven one at a time.
    for (Case c : {Case{KeyCode::Mouse0, "Fire1"}, Case{KeyCode::Mouse1, "Fire2"}, Case{KeyCode::Space, "Jump"},
                   Case{KeyCode::JoystickButton0, "Jump"}, Case{KeyCode::JoystickRightTrigger, "Fire1"}}) {
        SCOPED_TRACE(c.button);
        InputSystem::SetKey(c.key, true);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        Step();
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        EXPECT_TRUE(Input::GetButton(c.button));
        InputSystem::SetKey(c.key, false);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(c.button));
        EXPECT_FALSE(Input::GetButton(c.button));
        // This extra frame lets the up edge run out, so nothing carries over into the next case.
        Step();
        EXPECT_FALSE(Input::GetButtonUp(c.button));
    }

    // A named button pressed and released by the feed between two frames still shows both edges.
    InputSystem::PressButton("Jump");
    InputSystem::ReleaseButton("Jump");
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputFixture, HorizontalSmoothsToOneAndBackWhileRawJumps) {
    // At 3 per second, a frame of 1/60 s moves the axis by 0.05: the first frame gives 0.05, and 1
    // + 19 frames reach 1. The way back takes 20 frames as well, starting with 0.95.
    const double dt = 1.0 / 60.0;
    InputSystem::SetKey(KeyCode::D, true);
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.f / 60.f, 1e-4);  // sensitivity 3 per second
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    Step(19, dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    Step(5, dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);  // no overshoot

    InputSystem::SetKey(KeyCode::D, false);
    Step(1, dt);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f - 3.f / 60.f, 1e-4);  // gravity 3 per second
    Step(19, dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);

    // Snap: reversing from full right starts from 0, not from 1.
    InputSystem::SetKey(KeyCode::RightArrow, true);
    // Thirty frames are more than the 20 needed to reach 1. One frame after the reversal the axis
    // reads 0 - 0.05 = -0.05; without the snap it would read 0.95.
    Step(30, dt);
    InputSystem::SetKey(KeyCode::RightArrow, false);
    InputSystem::SetKey(KeyCode::LeftArrow, true);
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.f / 60.f, 1e-4);
}

TEST_F(InputFixture, RawMovementAxesFromKeys) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
    };
    using K = KeyCode;
    // Letters and arrows count alike and opposite keys cancel to 0, even when one is a letter and
    // the other an arrow. The two axes stay independent: W with LeftArrow gives -1 and 1.
    const Case cases[] = {
        {{K::D}, 1, 0},  {{K::A}, -1, 0},         {{K::A, K::D}, 0, 0},        {{K::RightArrow}, 1, 0},
        {{K::W}, 0, 1},  {{K::DownArrow}, 0, -1}, {{K::W, K::LeftArrow}, -1, 1}, {{K::S, K::UpArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        for (K k : c.keys) InputSystem::SetKey(k, true);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << KeyCodeName(c.keys[0]);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << KeyCodeName(c.keys[0]);
        for (K k : c.keys) InputSystem::SetKey(k, false);
        // Lets the releases take effect before the next row presses its keys.
        Step();
    }
}

TEST_F(InputFixture, MouseAndStickLookLastOneFrame) {
    InputSystem::SetMouseDelta({10, -5});
    // A wheel step of -1 reads as -0.1, and without new input the next frame is back at 0.
    InputSystem::ScrollWheel(-1);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * kDesktopMouseLook);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -5 * kDesktopMouseLook);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.1f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);

    // The right stick turns the view at a rate: full tilt for 1/50 s is 10 × 0.02.
    InputSystem::SetControllerAxis(ControllerAxis::RightX, 1.f);
    InputSystem::SetControllerAxis(ControllerAxis::LeftY, 0.1f);  // inside the dead zone
    // The frame length counts here: the same tilt over 1/60 s would give about 0.167.
    Step(1, 0.02);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.2f, 1e-5);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    // Full tilt reads 1 after a single frame, unlike Horizontal under a key, which climbs in
    // steps.
    InputSystem::SetControllerAxis(ControllerAxis::LeftY, 1.f);
    Step(1, 0.02);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
}

TEST_F(InputFixture, OverridesWinUntilCleared) {
    InputSystem::SetKey(KeyCode::D, true);
    InputSystem::SetAxisOverride("Horizontal", -0.25f);
    InputSystem::SetAxisOverride("Throttle", 0.5f);  // a name nothing else defines
    // During these 30 frames the value driven by D climbs to 1 beneath the override. That is why
    // clearing the overrides reads 1 at once, without another Step.
    Step(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.5f);
    InputSystem::ClearAxisOverrides();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    // The override alone is enough to make Throttle a known name; otherwise reading it would have
    // logged an error.
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(InputFixture, UnknownNamesReadZeroAndLogOnce) {
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontl"), 0.f);
    EXPECT_FALSE(Input::GetButtonDown("Horizontl"));
    EXPECT_FALSE(Input::GetButton("Fire 1"));
    // The name was read once as an axis and once as a button, so the single entry shows that both
    // lookups share the log-once rule.
    EXPECT_EQ(logs.Count("Horizontl"), 1u);
    EXPECT_EQ(logs.Count("Fire 1"), 1u);
    // Known names read quietly before the first frame too.
    InputSystem::Reset();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    // Still the two errors from above, Horizontl and Fire 1; the early read of Vertical added
    // none.
    EXPECT_EQ(logs.ErrorCount(), 2u);
}

TEST_F(InputFixture, AFreshEngineStartsWithFreshInput) {
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::LeftShift));

    scenes.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    // LeftShift was never released, so reading it as up below shows that held keys do not pass to
    // a new engine.
    InputSystem::Attach(*engine);
    InputSystem::Attach(*engine);  // once per engine
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    // With a second hook input would be processed twice per frame, and the down edge of Escape
    // could be gone before it is read.
    ASSERT_EQ(engine->hooks.input.size(), 1u);

    InputSystem::SetKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST(KeyCodeNames, RoundTrip) {
    // Covers the values from 1 to kKeyCodeCount - 1; 0 is left out.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
    // Lookup ignores letter case.
    EXPECT_EQ(KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("X"), KeyCode::X);  // a key named like the list's own macro parameter
    EXPECT_EQ(KeyCodeName(KeyCode::X), "X");
    // A name not in the list gives None.
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
}

}  // namespace
}  // namespace inputtest
