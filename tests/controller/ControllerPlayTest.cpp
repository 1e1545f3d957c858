// The shipped gameplay scene played with a game controller alone, through the input layer's
// controller feed: the right stick looks, the left moves, the left trigger scopes, the right
// trigger fires (and asks the controller to rumble), the left shoulder holds the breath and X
// reloads. No key or mouse event is sent.
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "../level/LevelFixture.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace {

using platform::ControllerAxis;
using platform::InputSystem;

class ControllerPlay : public leveltest::LevelFixture {
protected:
    // Holds a stick or trigger for `frames` frames, then lets it go.
    void Hold(ControllerAxis axis, float value, int frames) {
        InputSystem::SetControllerAxis(axis, value);
        Step(frames);
        InputSystem::SetControllerAxis(axis, 0.f);
        Step();
    }
    void Press(int button, int frames = 1) {
        InputSystem::SetControllerButton(button, true);
        Step(frames);
        InputSystem::SetControllerButton(button, false);
        Step();
    }
};

TEST_F(ControllerPlay, AimScopeAndFireInTheGameplaySceneWithTheControllerAlone) {
    game::GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(LoadScene("brenk_GamePlay"));
    Step(2);
    // The level's opening screen is not what this test is about: its OK, as a player presses it
    // (a panel over the level keeps the rifle and the view still).
    platform::Time::timeScale = 1.f;
    game::brenk_GamePlay_UI_Handler::instance->OnObjectiveOk();
    platform::GameObject* rig = Find("PlayerRig");
    ASSERT_TRUE(rig);
    auto* view = rig->GetComponent<game::FPSController>();
    auto* holder = rig->GetComponent<game::GunHanddle>();
    auto* gun = holder ? holder->CurrentGun.get() : nullptr;
    ASSERT_TRUE(view && gun);
    Step(30);

    // Look: the right stick turns and tilts the view.
    const float yaw = view->rotationX, pitch = view->rotationY;
    Hold(ControllerAxis::RightX, 1.f, 30);
    Hold(ControllerAxis::RightY, 1.f, 20);
    Step(30);
    EXPECT_GT(view->rotationX - yaw, 5.f) << "right stick right turns right";
    EXPECT_GT(std::fabs(view->rotationY - pitch), 2.f) << "right stick up tilts the view";

    // Move: the left stick walks the rig.
    const platform::Vector3 start = rig->transform()->position();
    Hold(ControllerAxis::LeftY, 1.f, 60);
    EXPECT_GT(glm::length(rig->transform()->position() - start), 0.5f);

    // Scope: the left trigger.
    ASSERT_FALSE(gun->Zooming);
    Hold(ControllerAxis::LeftTrigger, 1.f, 3);
    Step(10);
    EXPECT_TRUE(gun->Zooming);

    // Hold the breath on the left shoulder while aiming.
    InputSystem::SetControllerButton(9, true);
    Step(3);
    EXPECT_FLOAT_EQ(view->breathHolderValtarget, 0.f);
    InputSystem::SetControllerButton(9, false);
    Step(3);
    EXPECT_FLOAT_EQ(view->breathHolderValtarget, 1.f);

    // Fire: the right trigger sends a bullet and asks for the kick in the hands.
    const int rumbles = InputSystem::rumbleCount();
    Hold(ControllerAxis::RightTrigger, 1.f, 3);
    EXPECT_TRUE(gun->bullet) << "a bullet left the rifle";
    EXPECT_EQ(InputSystem::rumbleCount(), rumbles + 1);
    EXPECT_FLOAT_EQ(InputSystem::lastRumble().high, 1.f);
    EXPECT_GT(InputSystem::lastRumble().seconds, 0.f);

    // Reload on X once the rifle is back to ready.
    StepSeconds(3.0);
    gun->AmmoIn = 0;
    Press(2);
    Step(2);
    EXPECT_NE(gun->gunState, game::Gun::Ready) << "X starts the reload";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

}  // namespace
