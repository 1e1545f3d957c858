// The rig's own touch controls: placement against the screen, press and release, the move stick,
// the aim pad, and the mobile input layer that turns them into view, movement and rifle commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputControllerMobile.h"
#include "weapon/TouchScreenVal.h"
#include "weapon/ViewTypes.h"

namespace {

using namespace platform;
using game::TouchPosition;
using game::TouchScreenVal;

// Simulated fingers drive on-screen controls, first one control alone and then four of them
// through the mobile input layer of a small player rig. A test changes a touch, calls Step() so a
// frame takes it in, and then reads the control, the motor or the recorded gun commands. Touches
// count y up from the bottom left, while control areas and knob positions count y down from the
// top left, so many expected values are 600 minus the touch's y. Input state and screen size are
// static, so the fixture sets them before a test and puts them back afterwards.
class Holder : public Behaviour, public game::FPSGunCommands {
public:
    // Names are kept in order of arrival and with repeats, so a test can check how often a command
    // came as well as which. Arguments are dropped.
    std::vector<std::string> calls;
    void Shoot() override { calls.push_back("Shoot"); }
    void Zoom() override { calls.push_back("Zoom"); }
    void ZoomToggle() override { calls.push_back("ZoomToggle"); }
    void Reload() override { calls.push_back("Reload"); }
    void ZoomAdjust(int) override { calls.push_back("ZoomAdjust"); }
    void OffsetAdjust(Vector2) override { calls.push_back("OffsetAdjust"); }
    void SwitchGun() override { calls.push_back("SwitchGun"); }
};

// An 800x600 screen; touches in pixels from the bottom left, as the platform reports them.
class FPSTouch : public wildscope::testing::SceneFixture {
protected:
    // The base SetUp comes first because Attach needs the engine. Reset comes before Attach and
    // SetScreenSize, so both act on a freshly reset input system.
    void SetUp() override {
        SceneFixture::SetUp();
        InputSystem::Reset();
        game::RegisterViewTypes();
        InputSystem::Attach(*engine);
        InputSystem::SetScreenSize(800, 600);
        // Screen is static and outlives the test, so the old size must be read before the next
        // lines overwrite it. TearDown writes it back.
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 800;
        Screen::height = 600;
    }
    // The scene goes first, while the input system and the 800x600 screen it was built with are
    // still in place.
    void TearDown() override {
        SceneFixture::TearDown();
        InputSystem::Reset();
        Screen::width = savedW_;
        Screen::height = savedH_;
    }

private:
    int savedW_ = 0, savedH_ = 0;
};

TEST_F(FPSTouch, AreasArePlacedAgainstTheirAnchor) {
    // Middle anchors use 800/2 - 101/2 + 10 = 400 - 50 + 10 = 360, where exact halves would give
    // 359.5. Far edges use 800 - 101 + 10 = 709: the offset is added, not subtracted, so a
    // positive x pushes a right-hand control past the edge.
    const Rect area{10, 20, 101, 51};  // odd sizes: halves are whole-number divisions
    struct Case {
        TouchPosition anchor;
        float x, y;
    } cases[] = {
        {TouchPosition::Top, 360, 20},         {TouchPosition::Middle, 360, 295},
        {TouchPosition::Bottom, 360, 569}, {TouchPosition::TopLeft, 10, 20},
        {TouchPosition::TopRight, 709, 20},    {TouchPosition::MiddleLeft, 10, 295},
        {TouchPosition::MiddleRight, 709, 295}, {TouchPosition::BottomLeft, 10, 569},
        {TouchPosition::BottomRight, 709, 569},
    };
    for (const Case& c : cases) {
        // The constructor alone must place the area; no Update is called before the check.
        TouchScreenVal control(area, c.anchor);
        EXPECT_EQ(control.AreaTouch, (Rect{c.x, c.y, 101, 51})) << static_cast<int>(c.anchor);
    }
    // A new screen size moves the area on the next update.
    TouchScreenVal corner(area, TouchPosition::BottomRight);
    // Only Screen changes here, so Update must read the size from there: 1000 - 101 + 10 = 909 and
    // 500 - 51 + 20 = 469.
    Screen::width = 1000;
    Screen::height = 500;
    corner.Update();
    EXPECT_EQ(corner.AreaTouch, (Rect{909, 469, 101, 51}));
}

TEST_F(FPSTouch, StickGivesTheDirectionFromWhereTheFingerWentDown) {
    TouchScreenVal stick({0, 0, 400, 400}, TouchPosition::TopLeft);  // bottom-left y 200..600
    InputSystem::BeginTouch(1, {100, 500});
    Step();
    // The call itself takes the reference point, so it has to happen before the finger moves.
    // Without this read the first drag below would only set the reference and give zero.
    EXPECT_EQ(stick.OnTouchDirection(false), Vector2(0, 0)) << "a new finger only sets the reference";
    EXPECT_TRUE(stick.IsPressed);
    struct Case {
        Vector2 finger, expected;
    } cases[] = {
        {{100, 450}, {0, -1}},  // dragged down the screen: backward
        {{100, 550}, {0, 1}},   // up: forward
        {{160, 500}, {1, 0}},
        {{40, 440}, {-0.70710678f, -0.70710678f}},
        {{100, 500}, {0, 0}},
    };
    // The reference stays at (100, 500) for the whole drag, which is why the last case gives zero
    // again after the finger has wandered. Length is always scaled to 1: (40, 440) is (-60, -60)
    // away, and -60 / 84.85 = -0.7071.
    for (const Case& c : cases) {
        InputSystem::MoveTouch(1, c.finger);
        Step();
        const Vector2 d = stick.OnTouchDirection(false);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << c.finger.x << "," << c.finger.y;
        // The knob uses the top-left origin: a finger at y 450 puts it at y 150.
        EXPECT_EQ(stick.buttonPosition, Vector2(c.finger.x, 600 - c.finger.y)) << "the knob follows the finger";
    }
    InputSystem::EndTouch(1);
    Step();
    EXPECT_EQ(stick.OnTouchDirection(false), Vector2(0, 0)) << "a lifted finger stops the stick";

    // A finger outside changes nothing.
    InputSystem::BeginTouch(2, {700, 100});
    Step();
    InputSystem::MoveTouch(2, {750, 50});
    Step();
    EXPECT_EQ(stick.OnTouchDirection(false), Vector2(0, 0));
    EXPECT_EQ(stick.buttonPosition, stick.buttonPositionInitial);
}

TEST_F(FPSTouch, PadReportsTheFingersRecentMovement) {
    // Anchored top right, the pad covers x 400..800 over the full screen height, so the fingers
    // below all land inside it.
    TouchScreenVal pad({0, 0, 400, 600}, TouchPosition::TopRight);
    InputSystem::BeginTouch(1, {500, 300});
    Step();
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(0, 0));
    InputSystem::MoveTouch(1, {540, 290});  // right and 10 px down the screen
    Step();
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(40, 10)) << "pixels, y down";
    Step();
    // With true, each read moves the reference half of the way to the finger. It goes from x 500
    // to 520 and then 530 while the finger rests at 540, so the reads give 40, 20 and 10. Reading
    // twice in a frame would halve twice.
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(20, 5)) << "the reference follows halfway";
    Step();
    EXPECT_EQ(pad.OnDragDirection(true), Vector2(10, 2.5f));

    // Without fixdrag the offset is measured from where the finger went down.
    TouchScreenVal fixed({0, 0, 400, 600}, TouchPosition::TopRight);
    InputSystem::BeginTouch(2, {600, 100});
    Step();
    fixed.OnDragDirection(false);
    InputSystem::MoveTouch(2, {630, 100});
    Step();
    fixed.OnDragDirection(false);
    Step();
    // This is the second read since the move and the offset is still the full 30; a following
    // reference would have cut it to 15.
    EXPECT_EQ(fixed.OnDragDirection(false), Vector2(30, 0)) << "last finger in touch order decides";
}

TEST_F(FPSTouch, ButtonPressAndRelease) {
    TouchScreenVal button({0, 0, 100, 100}, TouchPosition::BottomRight);  // bottom-left x 700..800, y 0..100
    Step();
    EXPECT_FALSE(button.OnTouchPress());

    InputSystem::BeginTouch(1, {750, 50});
    Step();
    EXPECT_TRUE(button.OnTouchPress());
    EXPECT_TRUE(button.IsPressed);
    EXPECT_FALSE(button.OnTouchRelease());
    Step();  // resting
    // Press reports a held state and not an edge: it stays true on every frame the finger is down,
    // even when the finger has not moved.
    EXPECT_TRUE(button.OnTouchPress());
    InputSystem::MoveTouch(1, {752, 51});  // a resting finger jitters
    Step();
    EXPECT_TRUE(button.OnTouchPress());

    InputSystem::EndTouch(1);
    Step();
    EXPECT_FALSE(button.OnTouchPress());
    // Press turns false and release turns true in the same frame, so a caller never sees both at
    // once for one finger.
    EXPECT_TRUE(button.OnTouchRelease());
    EXPECT_FALSE(button.IsPressed);
    Step();
    EXPECT_FALSE(button.OnTouchRelease()) << "a release lasts one frame";

    // Fingers elsewhere neither press nor release it.
    InputSystem::BeginTouch(2, {100, 50});
    Step();
    EXPECT_FALSE(button.OnTouchPress());
    InputSystem::EndTouch(2);
    Step();
    EXPECT_FALSE(button.OnTouchRelease());
}

class FPSMobileInput : public FPSTouch {
protected:
    void SetUp() override {
        FPSTouch::SetUp();
        auto* root = Spawn("Player");
        motor = root->AddComponent<CharacterMotorComponent>();
        fps = root->AddComponent<game::FPSController>();
        holder = root->AddComponent<Holder>();
        mobile = root->AddComponent<game::FPSInputControllerMobile>();
        // The two large areas take x 0..300 and 500..800 at the bottom and the two small ones the
        // top corners. None overlap, so a touch in one test can reach one control at most.
        mobile->touchMove = TouchScreenVal({0, 0, 300, 300}, TouchPosition::BottomLeft);
        mobile->touchAim = TouchScreenVal({0, 0, 300, 300}, TouchPosition::BottomRight);
        mobile->touchShoot = TouchScreenVal({0, 0, 100, 100}, TouchPosition::TopRight);
        mobile->touchZoom = TouchScreenVal({0, 0, 100, 100}, TouchPosition::TopLeft);
        Step();
    }
    CharacterMotorComponent* motor = nullptr;
    game::FPSController* fps = nullptr;
    Holder* holder = nullptr;
    game::FPSInputControllerMobile* mobile = nullptr;
};

TEST_F(FPSMobileInput, StickMovesAndPadAims) {
    // SetUp assigns neither of these, so the mobile component has to find the controller and the
    // command receiver on its own object.
    EXPECT_EQ(mobile->FPSmotor.get(), fps);
    EXPECT_EQ(mobile->Commands(), static_cast<game::FPSGunCommands*>(holder));

    InputSystem::BeginTouch(1, {150, 150});
    Step();
    // The stick's y becomes the motor's z. The drag is 50 px here and 100 px below, yet both give
    // length 1, so distance does not change speed.
    InputSystem::MoveTouch(1, {150, 100});  // down: backward
    Step();
    EXPECT_NEAR(motor->inputMoveDirection.z, -1.f, 1e-5f);
    EXPECT_EQ(fps->direction, Vector3(0, 0, -1));
    InputSystem::MoveTouch(1, {150, 250});  // up: forward
    Step();
    EXPECT_NEAR(motor->inputMoveDirection.z, 1.f, 1e-5f);
    InputSystem::EndTouch(1);
    Step();
    EXPECT_EQ(motor->inputMoveDirection, Vector3(0.f));

    // Dragging right and up on the aim pad turns right and looks up.
    InputSystem::BeginTouch(2, {650, 150});
    Step();
    InputSystem::MoveTouch(2, {690, 150});
    Step(3);
    EXPECT_GT(fps->rotationXtemp, 0.f);
    EXPECT_FLOAT_EQ(fps->rotationYtemp, 0.f);
    const float yaw = fps->rotationXtemp;
    // The expected yaw counts two halving reads, 40 and then 20: 60 * 0.05 * 15 = 45. A third read
    // of 10 would make 52.5, far outside the tolerance.
    EXPECT_NEAR(yaw, (40 + 20) * 0.05f * 15.f, 1e-3f) << "pixels x TouchSensMult x sensitivity";
    InputSystem::MoveTouch(2, {690, 190});
    Step(3);
    EXPECT_GT(fps->rotationYtemp, 0.f);
    EXPECT_TRUE(holder->calls.empty()) << "moving and aiming send no rifle commands";

    // Jump comes from the named button and not from a touch area, so the touch layer must still
    // pass button input on to the motor.
    InputSystem::PressButton("Jump");
    Step(2);
    EXPECT_TRUE(motor->inputJump);
}

TEST_F(FPSMobileInput, ShootWhileHeldZoomOnRelease) {
    InputSystem::BeginTouch(1, {750, 550});  // top right
    Step(3);
    InputSystem::EndTouch(1);
    Step(2);
    // One Shoot for each of the three frames with the finger down, and none from the two frames
    // after it lifts.
    EXPECT_EQ(holder->calls, std::vector<std::string>(3, "Shoot"));

    holder->calls.clear();
    InputSystem::BeginTouch(2, {50, 550});  // top left
    Step(3);
    EXPECT_TRUE(holder->calls.empty()) << "zoom waits for the finger to lift";
    InputSystem::EndTouch(2);
    Step(3);
    // Three frames pass after the lift but the release lasts one, so the toggle is sent once. A
    // second toggle would undo the zoom.
    EXPECT_EQ(holder->calls, std::vector<std::string>{"ZoomToggle"});

    holder->calls.clear();
    InputSystem::BeginTouch(3, {400, 300});  // the middle of the screen belongs to no control
    Step(2);
    InputSystem::EndTouch(3);
    Step(2);
    EXPECT_TRUE(holder->calls.empty());
}

TEST_F(FPSMobileInput, DrawsAreasAndAKnobUnderTheFinger) {
    auto& ui = UiSystem::Get(*engine);
    ui.SetScreenSize({800, 600});
    // The one-pixel texture serves as a marker: images() keeps just the draw commands that carry
    // this pointer and leaves out whatever else the UI draws.
    auto tex = std::make_shared<TextureData>();
    tex->width = tex->height = 1;
    tex->pixels = {255, 255, 255, 255};
    mobile->touchShoot.ImgBG.ptr = tex;
    mobile->touchShoot.ImgButton.ptr = tex;
    // The draw list is read anew on each call, so this must be called again after a Step to see
    // the new frame.
    auto images = [&] {
        std::vector<Rect> out;
        for (const auto& c : ui.drawList().commands())
            if (c.kind == UiDrawCommand::Kind::Image && c.texture == tex) out.push_back(c.rect);
        return out;
    };
    StepSeconds(3.0);  // the knob settles at the centre
    // Draw commands are bottom-left; the area is x 700..800, top 0..100 → bottom-left y 500..600.
    std::vector<Rect> drawn = images();
    // Both images share the texture, so order alone tells them apart: the area is drawn first and
    // the knob over it.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (Rect{700, 500, 100, 100}));
    EXPECT_NEAR(drawn[1].width, 50.f, 1e-3f);
    // A Rect holds its corner, so half of the knob's 50 px width is added to get its centre.
    EXPECT_NEAR(drawn[1].x + 25.f, 750.f, 0.1f);
    EXPECT_NEAR(drawn[1].y + 25.f, 550.f, 0.1f);

    InputSystem::BeginTouch(1, {780, 580});
    Step();
    drawn = images();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].width, 75.f, 1e-3f) << "larger while pressed";
}

}  // namespace

namespace {

TEST_F(FPSTouch, RigComesFromASceneFile) {
    std::string error;
    // Anchors are stored as enum numbers, so reordering TouchPosition would move the controls of
    // saved scenes. FPSCamera names a child that appears later in the text, so references must be
    // resolved after all objects exist.
    auto objects = LoadText(R"({"objects": [{
        "name": "Player", "components": [
          {"type": "CharacterMotor", "fields": {}},
          {"type": "FPSController", "fields": {
            "FPSCamera": {"ref": "Player/Eye", "component": "Camera"},
            "sensitivityX": 10, "maximumY": 45, "noiseX": 0.2}},
          {"type": "FPSInputControllerMobile", "fields": {
            "TouchSensMult": 0.1,
            "touchMove": {"Position": 7, "ButtonArea": [0, 0, 300, 300]},
            "touchAim": {"Position": 8, "ButtonArea": [0, 0, 300, 300]},
            "touchShoot": {"Position": 4, "ButtonArea": [-10, 10, 100, 100]},
            "touchZoom": {"Position": 3, "ButtonArea": [0, 0, 100, 100]}}}],
        "children": [{"name": "Eye", "transform": {"position": [0, 1.6, 0]},
                      "components": [{"type": "Camera", "fields": {}}]}]}]})",
                            &error);
    ASSERT_FALSE(objects.empty()) << error;
    Step();
    auto* fps = objects[0]->GetComponent<game::FPSController>();
    auto* mobile = objects[0]->GetComponent<game::FPSInputControllerMobile>();
    ASSERT_TRUE(fps && mobile);
    EXPECT_EQ(fps->FPSCamera.get(), Find("Eye")->GetComponent<Camera>());
    EXPECT_EQ(fps->sensitivityX, 10.f);
    EXPECT_EQ(fps->maximumY, 45.f);
    EXPECT_EQ(mobile->TouchSensMult, 0.1f);
    EXPECT_EQ(mobile->touchShoot.Position, TouchPosition::TopRight);
    // The area is 800 - 100 - 10 = 690: on a right anchor a negative x moves the control inward.
    EXPECT_EQ(mobile->touchShoot.AreaTouch, (Rect{690, 10, 100, 100})) << "placed before the first touch";
    EXPECT_EQ(mobile->touchMove.AreaTouch, (Rect{0, 300, 300, 300}));
}

}  // namespace
