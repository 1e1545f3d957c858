// The authored player rig on a 1280x720 screen: its aim indicator, labels, scope overlay and zoom
// slider are the UI's own widgets, and its desktop and touch input layers work side by side.
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterMotorComponent.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/FPSInputControllerMobile.h"
#include "weapon/GunHanddle.h"
#include "weapon/camRAy.h"

namespace wildscope::testing {
namespace {

using namespace platform;

class RigTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        InputSystem::Reset();
        InputSystem::Attach(*engine);
        InputSystem::SetScreenSize(1280, 720);
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        Screen::width = 1280;
        Screen::height = 720;
        std::string error;
        auto roots = LoadText(R"({"objects": [{"prefab": "prefabs/player_rig.json"}]})", &error);
        ASSERT_EQ(roots.size(), 1u) << error;
        Step(2);
        holder = FindObjectOfType<game::GunHanddle>();
        ASSERT_TRUE(holder && holder->CurrentGun);
        gun = holder->CurrentGun.get();
        ui = &UiSystem::Get(*engine);
        ui->SetScreenSize({1280, 720});
    }
    void TearDown() override {
        ShotFixture::TearDown();
        InputSystem::Reset();
        Screen::width = savedW_;
        Screen::height = savedH_;
    }

    // Screen rectangle (pixels, origin bottom-left) of a UI object under the rig's canvas.
    Rect ScreenRectOf(GameObject* go) {
        ui->Layout();
        EXPECT_TRUE(go);
        UiRect* r = go ? go->GetComponent<UiRect>() : nullptr;
        EXPECT_TRUE(r && r->laidOut()) << (go ? go->name() : "missing object");
        return r ? r->screenRect() : Rect{};
    }
    Rect ScreenRectOf(const std::string& name) { return ScreenRectOf(Find(name)); }

    game::GunHanddle* holder = nullptr;
    UiSystem* ui = nullptr;

private:
    int savedW_ = 0, savedH_ = 0;
};

bool Near(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.width - b.width) < 0.5f &&
           std::abs(a.height - b.height) < 0.5f;
}

TEST_F(RigTest, AimLabelsOverlayAndSliderAreUiWidgetsPlacedOnTheScreen) {
    GameObject* uiRoot = Find("UI");
    ASSERT_TRUE(uiRoot && uiRoot->GetComponent<Canvas>());
    auto* ray = FindObjectOfType<game::camRAy>();
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->simpleAim.get(), Find("Aim")->GetComponent<Image>());
    EXPECT_EQ(gun->simpleAim.get(), ray->simpleAim.get());
    EXPECT_EQ(ray->showDistance.get(), Find("Distance")->GetComponent<Text>());
    EXPECT_EQ(ray->BodyDetectiontext.get(), Find("Zone")->GetComponent<Text>());
    EXPECT_EQ(gun->crossHairOwnUse.get(), Find("ScopeOverlay")->GetComponent<Image>());
    ASSERT_TRUE(gun->mainSlider);
    EXPECT_EQ(holder->mainSlider.get(), gun->mainSlider.get());

    // The indicator sits on the crosshair, the zone word above it, the distance below.
    Rect aim = ScreenRectOf("Aim");
    EXPECT_NEAR(aim.x + aim.width / 2, 640.f, 0.5f);
    EXPECT_NEAR(aim.y + aim.height / 2, 360.f, 0.5f);
    Rect zone = ScreenRectOf("Zone"), distance = ScreenRectOf("Distance");
    EXPECT_GT(zone.y, aim.y + aim.height);
    EXPECT_LT(distance.y + distance.height, aim.y);
    // The lens is a centred square; the bars cover the rest of the width.
    Rect lens = ScreenRectOf("ScopeOverlay");
    EXPECT_TRUE(Near(lens, Rect{280, 0, 720, 720})) << lens.x << "," << lens.width;
    // Slider: bottom centre, clear of the touch corners.
    GameObject* sliderObj = gun->mainSlider->gameObject();
    sliderObj->SetActive(true);
    Rect slider = ScreenRectOf(sliderObj);
    EXPECT_NEAR(slider.x + slider.width / 2, 640.f, 0.5f);
    EXPECT_LT(slider.y, 120.f);
    EXPECT_GT(slider.x, 360.f);
}

TEST_F(RigTest, SliderStepsTheScopeAndTheOverlayComesWithItsBars) {
    // The slider's range follows the rifle's zoom steps and its binding reaches the rifle.
    EXPECT_FLOAT_EQ(gun->mainSlider->maxValue, static_cast<float>(gun->ZoomFOVLists.size()) - 1.f);
    gun->ZoomButton();
    EXPECT_TRUE(gun->mainSlider->gameObject()->activeSelf());
    EXPECT_FALSE(gun->simpleAim->enabled());
    gun->mainSlider->SetValue(2.f);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 2);
    Step(60);
    EXPECT_NEAR(gun->NormalCamera->fieldOfView, gun->ZoomFOVLists[2], 0.5f);

    // Scope up long enough for the rifle camera to go away: the lens and both bars show.
    Transform* lens = gun->crossHairOwnUse->transform();
    GameObject* left = lens->Find("LeftBar") ? lens->Find("LeftBar")->gameObject() : nullptr;
    GameObject* right = lens->Find("RightBar") ? lens->Find("RightBar")->gameObject() : nullptr;
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(gun->crossHairOwnUse->enabled());
    EXPECT_TRUE(left->activeSelf() && right->activeSelf());
    Rect l = ScreenRectOf(left), r = ScreenRectOf(right);
    EXPECT_LE(l.x, 0.f);
    EXPECT_NEAR(l.x + l.width, 280.f, 0.5f);
    EXPECT_NEAR(r.x, 1000.f, 0.5f);
    EXPECT_GE(r.x + r.width, 1280.f);

    // Back to zero: scope down, overlay and bars gone, indicator back.
    gun->ZoomButton1();
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FALSE(gun->mainSlider->gameObject()->activeSelf());
    EXPECT_FALSE(gun->crossHairOwnUse->enabled());
    EXPECT_FALSE(left->activeSelf() || right->activeSelf());
    EXPECT_TRUE(gun->simpleAim->enabled());
}

TEST_F(RigTest, DesktopAndTouchLayersShareTheRig) {
    GameObject* rigRoot = Find("PlayerRig");
    ASSERT_TRUE(rigRoot->GetComponent<game::FPSInputController>());
    auto* mobile = rigRoot->GetComponent<game::FPSInputControllerMobile>();
    auto* fps = rigRoot->GetComponent<game::FPSController>();
    auto* motor = rigRoot->GetComponent<CharacterMotorComponent>();
    ASSERT_TRUE(mobile && fps && motor);

    // Phone layout (top-left pixels): stick bottom left, aim pad the right half, fire bottom
    // right, zoom just above fire.
    const Rect stick = mobile->touchMove.AreaTouch, pad = mobile->touchAim.AreaTouch;
    const Rect fire = mobile->touchShoot.AreaTouch, zoom = mobile->touchZoom.AreaTouch;
    EXPECT_LT(stick.x + stick.width, 640.f);
    EXPECT_GT(stick.y, 360.f);
    EXPECT_TRUE(Near(pad, Rect{640, 0, 640, 720}));
    EXPECT_GT(fire.x, 960.f);
    EXPECT_GT(fire.y, 480.f);
    EXPECT_LE(zoom.y + zoom.height, fire.y);
    EXPECT_GT(zoom.x + zoom.width, fire.x);

    // No finger: the mouse and keys turn and move the player.
    InputSystem::SetAxisOverride("Mouse X", 1.f);
    InputSystem::SetAxisOverride("Vertical", 1.f);
    Step(3);
    const float yawAfterMouse = fps->rotationXtemp;
    EXPECT_GT(yawAfterMouse, 1.f) << "the mouse look reaches the view";
    EXPECT_GT(glm::length(motor->inputMoveDirection), 0.5f) << "the keys move the player";

    // A finger dragging right on the aim pad turns the view further; it wins over an idle mouse.
    InputSystem::ClearAxisOverrides();
    const float before = fps->rotationXtemp;
    InputSystem::BeginTouch(1, {900, 360});
    Step();
    for (int i = 1; i <= 5; ++i) {
        InputSystem::MoveTouch(1, {900.f + 40.f * static_cast<float>(i), 360});
        Step();
    }
    EXPECT_GT(fps->rotationXtemp, before + 1.f);
    InputSystem::EndTouch(1);
    Step(2);

    // A tap on the fire button fires the rifle.
    StepSeconds(1.0);
    const double firedBefore = gun->timefire;
    InputSystem::BeginTouch(2, {1160, 100});
    Step();
    InputSystem::EndTouch(2);
    Step(2);
    EXPECT_GT(gun->timefire, firedBefore) << "the touch fire button shot";

    // Fingers gone: the mouse works again.
    InputSystem::SetAxisOverride("Mouse X", 1.f);
    const float yawBack = fps->rotationXtemp;
    Step(3);
    EXPECT_GT(fps->rotationXtemp, yawBack + 1.f);
}

}  // namespace
}  // namespace wildscope::testing
