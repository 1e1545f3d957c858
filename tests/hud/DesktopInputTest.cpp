// The desktop player's hands in the shipped gameplay scene: while the view holds the mouse a
// click fires the rifle and never presses a HUD control under the hidden pointer; the HUD's
// controls have keys; the pointer is free on every panel and when the window loses the focus.
#include <SDL_events.h>

#include <cmath>
#include <functional>

#include "HudFixture.h"
#include "damage/Hit_Normal.h"
#include "hud/BreathGauge.h"
#include "level/Timer.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/input/Cursor.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"
#include "weapon/WeaponTypes.h"
#include "weapon/camRAy.h"

namespace hudtest {
namespace {

using platform::Cursor;
using platform::CursorLockMode;
using platform::InputSystem;
using platform::KeyCode;

class DesktopInput : public HudFixture {
protected:
    // The centre of a HUD control on the 1280x720 screen (pixels, origin bottom left).
    platform::Vector2 CentreOf(const std::string& root, const std::string& path) {
        platform::Transform* t = Find(root)->transform()->Find(path);
        EXPECT_TRUE(t) << path;
        auto& ui = platform::UiSystem::Get(*engine);
        ui.SetScreenSize({1280, 720});
        ui.Layout();
        const platform::Rect r = t->gameObject()->GetComponent<platform::UiRect>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A left click of the mouse where the pointer is.
    void ClickMouseAt(platform::Vector2 at) {
        InputSystem::SetMousePosition(at);
        InputSystem::SetKey(KeyCode::Mouse0, true);
        Step(1);
        InputSystem::SetKey(KeyCode::Mouse0, false);
        Step(1);
    }
    bool Free() { return Cursor::visible && Cursor::lockState == CursorLockMode::None; }
    bool Captured() { return !Cursor::visible && Cursor::lockState == CursorLockMode::Locked; }
    static void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        InputSystem::HandleSdlEvent(e);
    }
    game::Gun& gun() { return *platform::FindObjectOfType<game::GunHanddle>()->CurrentGun; }
};

TEST_F(DesktopInput, AClickWithTheViewCapturedFiresAndNeverPressesTheHud) {
    ASSERT_TRUE(Open(0, true));  // level 0 offers the thermal view
    Step(1);
    EXPECT_TRUE(Free()) << "the objective panel wants the pointer";
    Step(120);
    // The panel's clicks are the panel's: beside the window, neither button works the rifle.
    const int loaded = gun().AmmoIn + gun().Clip;
    ClickMouseAt({100.f, 600.f});
    InputSystem::SetKey(KeyCode::Mouse1, true);
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse1, false);
    Step(20);
    EXPECT_EQ(gun().AmmoIn + gun().Clip, loaded) << "a click on the objective panel fired";
    EXPECT_FALSE(gun().Zooming) << "a right click on the objective panel raised the scope";
    TypeAndConfirm();
    Step(60);
    ASSERT_TRUE(Captured());
    auto* thermal = game::brenk_LevelsContoller::instance.get();
    ASSERT_TRUE(thermal);
    ASSERT_TRUE(Find("LevelCanvas")->transform()->Find("InfraredBtn")->gameObject()->activeInHierarchy());

    // The hidden pointer has come to rest on THERMAL, then on the pause button: clicks there fire.
    const int rounds = gun().AmmoIn + gun().Clip;
    ClickMouseAt(CentreOf("LevelCanvas", "InfraredBtn"));
    EXPECT_FALSE(thermal->thermalOn()) << "a fire click pressed THERMAL";
    EXPECT_LT(gun().AmmoIn + gun().Clip, rounds) << "the click did not reach the rifle";
    ClickMouseAt(CentreOf("GamePlayUI", "PauseButton"));
    EXPECT_FALSE(Shown("PausedPanel")) << "a fire click pressed pause";

    // The controls have keys, and say so on the control.
    EXPECT_EQ(Find("LevelCanvas")->transform()->Find("InfraredBtn/Label")->gameObject()->GetComponent<platform::Text>()->text,
              "THERMAL [T]");
    EXPECT_EQ(TextOf("PauseButton/KeyLabel"), "P");
    const std::string hints = Find("LevelCanvas")->transform()->Find("KeyHints")->gameObject()->GetComponent<platform::Text>()->text;
    EXPECT_NE(hints.find("R RELOAD"), std::string::npos) << hints;
    EXPECT_NE(hints.find("Q RIFLE"), std::string::npos) << hints;
    EXPECT_NE(hints.find("SHIFT HOLD BREATH"), std::string::npos) << hints;
    PressKey(KeyCode::T);
    EXPECT_TRUE(thermal->thermalOn()) << "T is the thermal key";

    // Pause: the pointer comes back at once and clicks work the panel; resume captures it again.
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(Shown("PausedPanel"));
    EXPECT_TRUE(Free());
    PressKey(KeyCode::T);  // no thermal key under a panel (it is running anyway: the state stays)
    ClickMouseAt(CentreOf("GamePlayUI", "PausedPanel/Window/ResumeButton"));
    EXPECT_FALSE(Shown("PausedPanel"));
    Step(1);
    EXPECT_TRUE(Captured());
}

// A key rebound in the controls reads on its HUD hint at once, and the pause key is one of them:
// the new key pauses and resumes, the old one no longer does, Esc always does.
TEST_F(DesktopInput, ReboundKeysReadOnTheirHintsAndThePauseKeyPausesBesideEsc) {
    ASSERT_TRUE(Open(0, true));  // level 0 offers the thermal view
    TypeAndConfirm();
    Step(60);
    using A = game::PlayerSettings::Action;
    auto hints = [&] { return Find("LevelCanvas")->transform()->Find("KeyHints")->gameObject()->GetComponent<platform::Text>()->text; };
    auto thermal = [&] { return Find("LevelCanvas")->transform()->Find("InfraredBtn/Label")->gameObject()->GetComponent<platform::Text>()->text; };
    EXPECT_NE(hints().find("P PAUSE"), std::string::npos) << hints();
    struct Case {
        A action;
        KeyCode key;
        std::function<bool()> shown;
    } cases[] = {
        {A::Reload, KeyCode::F, [&] { return hints().find("F RELOAD") != std::string::npos; }},
        {A::SwitchRifle, KeyCode::G, [&] { return hints().find("G RIFLE") != std::string::npos; }},
        {A::HoldBreath, KeyCode::LeftControl, [&] { return hints().find("CTRL HOLD BREATH") != std::string::npos; }},
        {A::Scope, KeyCode::Mouse2, [&] { return hints().find("MMB SCOPE") != std::string::npos; }},
        {A::Thermal, KeyCode::Y, [&] { return thermal() == "THERMAL [Y]"; }},
        {A::Pause, KeyCode::K, [&] { return hints().find("K PAUSE") != std::string::npos && TextOf("PauseButton/KeyLabel") == "K"; }},
    };
    for (const Case& c : cases) {
        game::PlayerSettings::Bind(c.action, c.key);
        Step(1);
        EXPECT_TRUE(c.shown()) << game::PlayerSettings::ActionLabel(c.action) << ": " << hints() << " / " << thermal();
    }

    PressKey(KeyCode::P);
    EXPECT_FALSE(Shown("PausedPanel")) << "the old pause key still pauses";
    for (KeyCode key : {KeyCode::K, KeyCode::Escape}) {
        PressKey(key);
        EXPECT_TRUE(Shown("PausedPanel")) << static_cast<int>(key);
        EXPECT_TRUE(Free());
        PressKey(key);
        EXPECT_FALSE(Shown("PausedPanel")) << static_cast<int>(key);
        Step(1);
        EXPECT_TRUE(Captured());
    }

    // A mouse button for pause pauses the hunt, but on the panel its clicks work the panel.
    game::PlayerSettings::Bind(A::Pause, KeyCode::Mouse0);
    ClickMouseAt({640.f, 360.f});
    ASSERT_TRUE(Shown("PausedPanel"));
    ClickMouseAt(CentreOf("GamePlayUI", "PausedPanel/Window/HomeButton"));
    EXPECT_TRUE(Asked("brenk_Main_menu")) << "the click on Home resumed the hunt instead";
}

TEST_F(DesktopInput, LosingTheWindowFocusPausesAndFreesThePointer) {
    ASSERT_TRUE(Open(1, true));
    TypeAndConfirm();
    Step(30);
    ASSERT_TRUE(Captured());
    Focus(false);
    Step(2);
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_TRUE(Free());
    Focus(true);
    Step(2);
    EXPECT_TRUE(Shown("PausedPanel")) << "coming back finds the game paused, not running";
    PressKey(KeyCode::Escape);
    Step(1);
    EXPECT_TRUE(Captured());
}

TEST_F(DesktopInput, ThePointerIsFreeOnEveryLevelPanel) {
    ASSERT_TRUE(Open(0, true));
    Step(1);
    EXPECT_TRUE(Free()) << "objective";
    TypeAndConfirm();
    Step(10);
    EXPECT_TRUE(Captured());
    KillTarget();
    Step(10);
    EXPECT_TRUE(Shown("GoodJobPanel") || Shown("SuccessPanel"));
    EXPECT_TRUE(Free()) << "good job";
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 15.0));
    EXPECT_TRUE(Free()) << "level complete";

    ASSERT_TRUE(Open(1, true));
    TypeAndConfirm();
    Step(10);
    EXPECT_TRUE(Captured());
    game::Timer::timemanager->time = 1.f;  // the clock runs out
    StepSeconds(3.0);
    ASSERT_TRUE(Shown("FailedPanel"));
    EXPECT_TRUE(Free()) << "failed";
}

// The ring that turns green on a zone is the scope's answer to "is this a shot": it stays up in
// the scope after a miss, for the next round, until the scope comes down.
TEST_F(DesktopInput, TheAimRingStaysInTheScopeAfterAShot) {
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    Step(30);
    ASSERT_TRUE(Captured());
    InputSystem::SetKey(KeyCode::Mouse1, true);
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse1, false);
    Step(30);
    ASSERT_TRUE(gun().Zooming);
    platform::Image* ring = gun().simpleAim.get();
    ASSERT_TRUE(ring);
    auto up = [&] { return ring->enabled() && ring->gameObject()->activeInHierarchy() && ring->color.a > 0.5f; };
    EXPECT_TRUE(up()) << "no ring in the scope before the shot";
    const int rounds = gun().AmmoIn + gun().Clip;
    ClickMouseAt({640.f, 360.f});
    ASSERT_LT(gun().AmmoIn + gun().Clip, rounds) << "the click did not fire";
    for (double s : {0.5, 1.5, 3.0}) {
        StepSeconds(s);
        EXPECT_TRUE(gun().Zooming);
        EXPECT_TRUE(up()) << "the ring is gone from the scope " << s << " s after a shot";
    }
}

// The shipped trees answer a bullet with an impact sound; the indicator stays red on them, so a
// shot into the wood is no follow shot.
TEST_F(DesktopInput, TheAimIndicatorIsRedOnTrees) {
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    Step(30);
    platform::Camera* cam = gun().NormalCamera.get();
    auto* aim = cam->GetComponent<game::camRAy>();
    ASSERT_TRUE(aim);
    const platform::Vector3 o = cam->transform()->position();
    int trees = 0;
    for (int yaw = 0; yaw < 360; yaw += 3)
        for (int pitch = -12; pitch <= 6; pitch += 3) {
            const float y = yaw * 3.14159f / 180.f, p = pitch * 3.14159f / 180.f;
            const platform::Vector3 d(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
            platform::RayHit hit;
            if (!platform::Physics::Raycast(o, d, hit, 2000.f, game::kShotLayerMask) || !hit.gameObject ||
                !hit.gameObject->GetComponent<game::Hit_Normal>())
                continue;
            ++trees;
            aim->Aim(o, d);
            EXPECT_EQ(gun().simpleAim->color, platform::Color::red()) << hit.gameObject->name() << " turned the indicator green";
        }
    EXPECT_GT(trees, 0) << "no scenery in reach to aim at";
}

}  // namespace
// Left Shift in the scope holds the breath: the bar under the scope shows full and falls; it is
// spent in 8 s and put away, and a new breath after letting go starts full again.
TEST_F(DesktopInput, TheBreathBarFallsWhileTheBreathIsHeldInTheScope) {
    ASSERT_TRUE(Open(3, true));
    TypeAndConfirm();
    Step(30);
    auto* gauge = platform::FindObjectOfType<game::BreathGauge>();
    ASSERT_TRUE(gauge);
    platform::GameObject* bar = Ui("BreathGauge/BreathBar");
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step(10);
    EXPECT_FALSE(bar->activeSelf()) << "sprinting without the scope shows no breath";
    InputSystem::SetKey(KeyCode::LeftShift, false);
    InputSystem::SetKey(KeyCode::Mouse1, true);
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse1, false);
    Step(30);
    ASSERT_TRUE(gun().Zooming);
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step(1);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_GT(gauge->left(), 0.99f);
    StepSeconds(2.0);
    const float after2 = gauge->left();
    EXPECT_NEAR(after2, 0.75f, 0.03f);
    StepSeconds(2.0);
    EXPECT_LT(gauge->left(), after2) << "the bar falls while the breath is held";
    auto* view = game::FPSController::instance.get();
    EXPECT_LT(view->breathHolderVal, 0.05f) << "the held breath steadies the scope";
    StepSeconds(4.5);
    EXPECT_FALSE(bar->activeSelf()) << "a spent breath puts the bar away";
    EXPECT_TRUE(view->breathSpent()) << "the bar is gone, and so is the breath";
    EXPECT_GT(view->breathHolderVal, 0.9f) << "the hand shakes again under the held key";
    InputSystem::SetKey(KeyCode::LeftShift, false);
    Step(2);
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step(2);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_GT(gauge->left(), 0.98f) << "a new breath starts full";
    EXPECT_FALSE(view->breathSpent());
    InputSystem::SetKey(KeyCode::LeftShift, false);
    Step(2);
    EXPECT_FALSE(bar->activeSelf());
}

}  // namespace hudtest
