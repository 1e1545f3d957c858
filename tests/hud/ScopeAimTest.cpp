// The scope holds the aim: with no input the view stays where it was (the hand shake sways it
// around the aim, it does not walk away), and a zoom step or a held breath does not move it.
#include <algorithm>
#include <cmath>

#include "HudFixture.h"
#include "damage/DamageManager.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/physics/Collider.h"
#include "weapon/FPSController.h"

namespace hudtest {
namespace {

using platform::InputSystem;
using platform::KeyCode;

class ScopeAim : public HudFixture {
protected:
    game::Gun& gun() { return *platform::FindObjectOfType<game::GunHanddle>()->CurrentGun; }
    // Where the player looks, yaw and pitch in degrees, read from the camera the scope draws.
    platform::Vector2 View() {
        const platform::Vector3 f = gun().NormalCamera->transform()->forward();
        return {std::atan2(f.x, f.z) * 57.29578f, std::asin(std::clamp(f.y, -1.f, 1.f)) * 57.29578f};
    }
    void Press(KeyCode key) {
        InputSystem::SetKey(key, true);
        Step(1);
        InputSystem::SetKey(key, false);
    }
    void ScopeUp() {
        ASSERT_TRUE(Open(0, true));
        TypeAndConfirm();
        Step(30);
        Press(KeyCode::Mouse1);
        Step(60);
        ASSERT_TRUE(gun().Zooming);
    }
};

// A minute in the scope without a touch of the mouse: the shake sways the view by a degree or
// two and its mean stays on the aim (the old walk sank about 6 degrees into the ground).
TEST_F(ScopeAim, TheHandShakeSwaysAroundTheAimWithoutWalkingAway) {
    ScopeUp();
    const platform::Vector2 aim = View();
    platform::Vector2 sum{0.f}, worst{0.f};
    float travelled = 0.f;
    platform::Vector2 last = aim;
    const int frames = 60 * 60;
    for (int f = 0; f < frames; ++f) {
        Step(1);
        const platform::Vector2 off = View() - aim;
        sum += off;
        worst = glm::max(worst, glm::abs(off));
        travelled += glm::length(View() - last);
        last = View();
    }
    EXPECT_LT(std::fabs(sum.y / frames), 0.75f) << "the view's mean pitch left the aim";
    EXPECT_LT(std::fabs(sum.x / frames), 0.75f) << "the view's mean yaw left the aim";
    EXPECT_LT(std::max(worst.x, worst.y), 3.f) << "the sway is not bounded around the aim";
    EXPECT_GT(travelled, 1.f) << "the scope does not shake at all";
}

// With the breath held the sway stops where it is; zoom steps of the wheel only change the
// field of view, and letting the breath go starts the sway from the same place.
TEST_F(ScopeAim, ZoomStepsAndAHeldBreathKeepTheView) {
    ScopeUp();
    InputSystem::SetKey(KeyCode::LeftShift, true);
    Step(30);  // the shake fades out over about ten frames
    const platform::Vector2 held = View();
    for (float notch : {1.f, 1.f, 1.f, -1.f}) {
        const float fov = gun().NormalCamera->fieldOfView;
        InputSystem::ScrollWheel(notch);
        Step(40);
        EXPECT_NE(gun().NormalCamera->fieldOfView, fov) << "the wheel did not zoom";
        const platform::Vector2 d = View() - held;
        EXPECT_LT(std::max(std::fabs(d.x), std::fabs(d.y)), 0.02f) << "a zoom step moved the view";
    }
    InputSystem::SetKey(KeyCode::LeftShift, false);
    Step(10);
    const platform::Vector2 d = View() - held;
    EXPECT_LT(std::max(std::fabs(d.x), std::fabs(d.y)), 0.2f) << "letting the breath go jerked the view";
}

// A running animal moves on between the frame that paints the indicator and the frame whose click
// fires: a zone the player saw green is the zone the bullet strikes, on a follow shot.
TEST_F(ScopeAim, AZoneShownGreenAtTheClickIsStruckOnARunningAnimal) {
    ScopeUp();
    InputSystem::SetKey(KeyCode::LeftShift, true);  // a steady hand
    Step(30);
    game::FPSController& view = *game::FPSController::instance.get();
    const platform::Vector3 eye = view.FPSCamera->transform()->position();
    platform::GameObject* animal = nullptr;
    platform::Vector3 aim;
    platform::GameObject* head = hunting::NearestHead(eye, &animal, &aim);
    ASSERT_TRUE(head);
    GrazeInPlace(animal);
    ASSERT_TRUE(hunting::TurnOnto(view, aim, [this](int n) { Step(n); }));
    Step(2);
    ASSERT_EQ(gun().simpleAim->color, platform::Color::green()) << "the head is not under the crosshair";
    auto* health = animal->GetComponent<game::DamageManager>();
    ASSERT_TRUE(health);
    const float hp = health->hp;
    // The animal runs on sideways by more than its head between the paint and the shot.
    const float r = head->GetComponent<platform::SphereCollider>()->radius * head->transform()->lossyScale().x;
    const platform::Vector3 side = glm::normalize(glm::cross(aim - eye, platform::Vec::up));
    animal->transform()->SetPosition(animal->transform()->position() + side * (2.5f * r));
    InputSystem::SetKey(KeyCode::Mouse0, true);
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse0, false);
    EXPECT_FALSE(gun().NormalCamera->enabled()) << "no follow shot for a zone shown green";
    for (int s = 0; s < 40 && (health->hp == hp && !health->isDead); ++s) StepSeconds(0.5);
    EXPECT_TRUE(health->isDead || health->hp < hp) << "the bullet missed the animal shown green";
}

}  // namespace
}  // namespace hudtest
