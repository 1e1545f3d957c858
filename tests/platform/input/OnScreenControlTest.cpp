// On-screen sticks, pads and buttons feed the same virtual axes and buttons as the keyboard and mouse.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "InputFixture.h"
#include "platform/input/MouseAsTouch.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/input/TouchStick.h"

namespace inputtest {
namespace {

// Every test starts with one stick in the bottom left 200 x 200 pixels, so touches meant for
// another control have to start outside it, as (750, 50) and (600, 300) do. The pointer is filled
// in by SetUp and belongs to the spawned object, so tests do not delete it.
class OnScreenControls : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        stick = Spawn("stick")->AddComponent<TouchStick>();
        stick->rect = {0, 0, 200, 200};  // centre (100, 100), radius 100
    }
    TouchStick* stick = nullptr;
};

TEST_F(OnScreenControls, StickFeedsHorizontalAndVertical) {
    struct Case {
        Vector2 finger;
        float horizontal, vertical;
    };
    // The corner (200, 200) is offset (1, 1) in radii, length about 1.414. Scaled back to length
    // 1, each axis reads about 0.7071.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{100, 100}, 0, 0},  {{200, 100}, 1, 0},  {{150, 100}, 0.5f, 0}, {{100, 200}, 0, 1},
        {{100, 0}, 0, -1},   {{200, 200}, d, d},  // diagonal corner: length 1, not √2
        {{400, 100}, 1, 0},                       // the finger stays on the stick past its rect
    };
    // The touch begins at the centre, so the press itself deflects nothing, and it is held through
    // all rows. Each row is an absolute position: (150, 100) is 50 pixels right of the centre over
    // a radius of 100, hence 0.5.
    InputSystem::BeginTouch(1, {100, 100});
    Step();
    for (const Case& c : cases) {
        InputSystem::MoveTouch(1, c.finger);
        Step();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-5) << c.finger.x << "," << c.finger.y;
        // GetAxis and the raw read agree after a single frame, even when the finger jumps from 1
        // to 0.5, so stick values must not be ramped over time.
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.horizontal, 1e-5);
    }
    InputSystem::EndTouch(1);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(stick->pressed());
}

TEST_F(OnScreenControls, StickIgnoresFingersThatStartElsewhereAndStopsWhenDisabled) {
    InputSystem::BeginTouch(1, {500, 100});  // outside the stick
    Step();
    InputSystem::MoveTouch(1, {150, 100});  // sliding in does not take the stick
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);

    // Finger 1 is still down inside the rect, so the stick has to tell fingers apart by where they
    // began. Finger 2 then moves 50 of 100 pixels up, giving 0.5.
    InputSystem::BeginTouch(2, {100, 100});
    Step();
    InputSystem::MoveTouch(2, {100, 150});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    // Finger 2 stays down here, so the zero that follows can come only from disabling the stick.
    stick->SetEnabled(false);
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(OnScreenControls, TouchButtonPressGivesOneButtonDown) {
    auto* fire = Spawn("fire")->AddComponent<TouchButton>();
    // Rects are x, y, width, height, so this button covers x 700 to 800 and y 0 to 100.
    fire->rect = {700, 0, 100, 100};
    fire->button = "Fire1";
    std::vector<bool> downs;
    InputSystem::BeginTouch(5, {750, 50});
    // The finger is held for four frames: GetButton stays true throughout, while GetButtonDown is
    // true in the first alone.
    for (int f = 0; f < 4; ++f) {
        Step();
        downs.push_back(Input::GetButtonDown("Fire1"));
        EXPECT_TRUE(Input::GetButton("Fire1"));
    }
    EXPECT_EQ(downs, (std::vector<bool>{true, false, false, false}));
    InputSystem::EndTouch(5);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    Step();
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));

    // Sliding off the button lets go of it; a button of a new name is known to Input.
    fire->button = "Shoot";
    InputSystem::BeginTouch(6, {750, 50});
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Shoot"));
    // x = 600 is left of the button's edge at 700. No EndTouch follows, so the button-up comes
    // from the slide itself, unlike the stick, which keeps its finger outside the rect.
    InputSystem::MoveTouch(6, {600, 50});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Shoot"));
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(OnScreenControls, PadDragFeedsMouseAxes) {
    auto* pad = Spawn("pad")->AddComponent<TouchPad>();
    pad->rect = {400, 0, 400, 600};
    InputSystem::BeginTouch(1, {600, 300});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // The finger moves by (20, -10) pixels and the axes read 2 and -1, a tenth of a unit per
    // pixel. Moving down the screen gives a negative Mouse Y.
    InputSystem::MoveTouch(1, {620, 290});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);  // a finger at rest does not turn the view
}

TEST_F(OnScreenControls, MouseAsTouchDrivesTheControlsFromTheDesktop) {
    Spawn("desktop")->AddComponent<MouseAsTouch>();
    auto mouse = [](Uint32 type, int x, int y, int dx = 0, int dy = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that matches the type may be filled in. The
        // deltas are used for motion alone.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.xrel = dx;
            e.motion.yrel = dy;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        InputSystem::HandleSdlEvent(e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 100, 500);  // (100, 100) from the bottom left: the stick's centre
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // The finger lands on (200, 100), a full radius right of the centre. The relative motion of
    // 100 would show up in Mouse X if it were also treated as mouse look.
    mouse(SDL_MOUSEMOTION, 200, 500, 100, 0);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);  // the mouse drives the finger, not the view
    mouse(SDL_MOUSEBUTTONUP, 200, 500);
    Step();
    // The touch is still listed for its Ended frame, while the stick already reads zero in that
    // same frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(OnScreenControls, ControlsLoadFromSceneFiles) {
    auto objects = LoadText(R"({"objects": [{"name": "hud", "components": [
        {"type": "TouchButton", "fields": {"rect": [10, 20, 30, 40], "button": "Jump"}},
        {"type": "TouchStick", "fields": {"rect": [0, 0, 100, 100], "radius": 25, "horizontalAxis": "Strafe"}}]}]})");
    ASSERT_EQ(objects.size(), 1u);
    auto* button = objects[0]->GetComponent<TouchButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, (Rect{10, 20, 30, 40}));
    // (50, 50) is the loaded stick's centre and lies right of the button, which ends at x = 40.
    // Moving 25 pixels over the loaded radius of 25 gives 1; half the rect's width as radius would
    // give 0.5.
    InputSystem::BeginTouch(1, {50, 50});
    Step();
    InputSystem::MoveTouch(1, {75, 50});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Strafe"), 1.f);
}

}  // namespace
}  // namespace inputtest
