// The rifle's firing cycle, ammunition, zoom and sway.
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/GunHanddle.h"

namespace wildscope::testing {
namespace {

using namespace platform;

// Drives the rifle through Shoot, Reload and the zoom calls and checks its state, round counts and
// view after stepping frames. The rounds are split between the chamber (AmmoIn), the magazine
// (Clip) and the reserve (AmmoPack), and gunState tells which stage of the cycle the rifle is in.
// Tests that fire step past FireRate first. State changes often need a frame or more, so the tests
// wait for a state before reading the counts.
class GunTest : public ShotFixture {};

// Counts active objects with exactly this name. Objects marked for removal are skipped, since they
// can stay in the engine's list for a while after being destroyed.
int CountNamed(const std::string& name) {
    int n = 0;
    for (const auto& go : Engine::Current()->objects())
        if (go->activeInHierarchy() && !go->isMarkedForRemoval() && go->name() == name) ++n;
    return n;
}

TEST_F(GunTest, BoltActionCycleCoolsDownWorksTheBoltAndThrowsOneCasing) {
    BuildRifle();
    GameObject* shell = Spawn("Casing");
    // The template stays inactive, and its name lacks the "(Clone)" suffix, so only a thrown copy
    // is counted below.
    shell->SetActive(false);
    shell->AddComponent<Rigidbody>()->useGravity = false;
    shell->AddComponent<SphereCollider>()->radius = 0.01f;
    gun->Shell = shell;
    Step(15);  // past FireRate

    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, game::Gun::Cooldown);
    EXPECT_EQ(LiveBullets().size(), 1u);
    EXPECT_FLOAT_EQ(view->stunY, 10.f);

    StepSeconds(0.3);
    gun->Shoot();  // still cooling down: nothing
    EXPECT_EQ(LiveBullets().size(), 1u);
    EXPECT_EQ(gun->AmmoIn, 0);

    // The counts are read in the middle of the bolt stroke: the next round has left the magazine
    // but AmmoIn is not yet set, which is why RoundsLoaded is one more than Clip.
    ASSERT_TRUE(StepUntil([&] { return gun->gunState == game::Gun::Bolt; }, 1.0));
    EXPECT_GE(Time::time, 0.8 + 0.25);
    EXPECT_EQ(gun->Clip, 28) << "30 rounds with the chambered one: one fired, one on its way in";
    EXPECT_EQ(gun->RoundsLoaded(), 29) << "the round the bolt is chambering still counts";
    ASSERT_TRUE(StepUntil([&] { return gun->gunState == game::Gun::Ready; }, 2.0));
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(CountNamed("Casing(Clone)"), 1);
    EXPECT_TRUE(gun->boltout);

    StepSeconds(0.1);
    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0) << "ready again once the bolt is worked";
}

// The shot uses the chambered round and the last one moves from the magazine to the chamber: Clip
// goes from 1 to 0 and AmmoIn is 1 again. The reload is requested although that round can still be
// fired.
TEST_F(GunTest, SemiAutoLastRoundRequestsAReloadAtOnce) {
    BuildRifle();
    gun->SemiAuto = true;
    gun->Clip = 1;
    Step(15);
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->gunState, game::Gun::ReloadRequested);
}

TEST_F(GunTest, ReloadDiscardsTheMagazineAndRefillsFromAShortReserve) {
    BuildRifle();
    gun->InfinityAmmo = false;
    gun->AmmoPack = 20;
    Step(15);
    gun->Reload();
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    // Reload empties the rifle at once, but the Reloading state is only entered on the next frame.
    Step(1);
    ASSERT_EQ(gun->gunState, game::Gun::Reloading);
    ASSERT_TRUE(StepUntil([&] { return gun->gunState == game::Gun::Ready; }, 3.0));
    // The whole reserve of 20 goes in and nothing more. The rounds thrown out with the old
    // magazine do not return to the reserve, or AmmoPack would not be 0.
    EXPECT_EQ(gun->Clip, 20);
    EXPECT_EQ(gun->AmmoPack, 0);
}

TEST_F(GunTest, EmptyMagazineAndReserveCannotFire) {
    BuildRifle();
    gun->InfinityAmmo = false;
    gun->AmmoPack = 0;
    gun->Clip = 0;
    gun->AmmoIn = 0;
    StepSeconds(1.0);
    // Either state is accepted; what matters is that the Shoot below produces no bullet.
    EXPECT_TRUE(gun->gunState == game::Gun::Ready || gun->gunState == game::Gun::ReloadRequested);
    gun->Shoot();
    StepSeconds(0.5);
    EXPECT_TRUE(LiveBullets().empty());
}

TEST_F(GunTest, ReloadThenBoltChambersARound) {
    BuildRifle();
    gun->InfinityAmmo = false;
    gun->AmmoPack = 20;
    Step(15);
    gun->Reload();
    // Ready alone is not enough, because the rifle is also Ready after the reload with an empty
    // chamber. Waiting for AmmoIn as well lets the bolt move one round over: 20 becomes 19.
    ASSERT_TRUE(StepUntil([&] { return gun->gunState == game::Gun::Ready && gun->AmmoIn == 1; }, 4.0));
    EXPECT_EQ(gun->Clip, 19);
    EXPECT_EQ(gun->AmmoPack, 0);
}

TEST_F(GunTest, NoBulletTemplateStillUsesTheRound) {
    BuildRifle();
    gun->Bullets.reset();
    Step(15);
    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_TRUE(LiveBullets().empty());
}

TEST_F(GunTest, ZoomStepsEaseTheViewAndSetScopeSensitivity) {
    BuildRifle();
    gun->ZoomFOVLists = {40.f, 20.f, 10.f};
    fpsCamera->fieldOfView = 60.f;
    gun->fovTemp = 60.f;

    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        gun->ZoomToggle();
        seen.emplace_back(gun->IndexZoom, gun->Zooming);
    }
    // The third toggle runs past the last step, so the index wraps to 0 and the zoom is switched
    // off.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {0, false}}));

    gun->ZoomToggle();
    gun->ZoomToggle();  // step 2: 10 degrees
    Step(1);
    // Each frame closes a tenth of the gap to the target: 60 + (10 - 60) / 10 = 55. The next frame
    // starts from there and gives 55 - 4.5 = 50.5.
    EXPECT_NEAR(fpsCamera->fieldOfView, 60.f + (10.f - 60.f) / 10.f, 1e-4);
    EXPECT_NEAR(gun->MouseSensitiveZoom, 0.16f, 1e-6);
    EXPECT_FLOAT_EQ(view->sensitivityXMult, 0.5f) << "the new value takes effect one frame later";
    Step(1);
    EXPECT_NEAR(fpsCamera->fieldOfView, 55.f + (10.f - 55.f) / 10.f, 1e-4);
    EXPECT_FLOAT_EQ(view->sensitivityXMult, 0.16f);
    EXPECT_FLOAT_EQ(view->sensitivityYMult, 0.16f);
    EXPECT_TRUE(view->Noise);
    EXPECT_FALSE(view->lastVisible) << "the rifle model hides while zoomed";

    // ZoomDelta never leaves the list.
    gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 2);
    // Four steps down from index 2 would reach -2; the index stops at 0 instead of wrapping as
    // ZoomToggle does.
    for (int i = 0; i < 4; ++i) gun->ZoomDelta(-1);
    EXPECT_EQ(gun->IndexZoom, 0);
}

TEST_F(GunTest, StandingStillTheRifleRisesToJustAboveItsRestingPlace) {
    BuildRifle();
    // The resting place is the reference for the whole test: the rifle starts about 1 below it and
    // settles 0.015 above it.
    Vector3 rest = gun->positionTemp;
    EXPECT_NEAR(gun->transform()->localPosition().y, rest.y - 1.f, 0.05f) << "brought up from below";
    StepSeconds(6.0);
    EXPECT_NEAR(gun->transform()->localPosition().y, rest.y + 0.015f, 1e-3);
    EXPECT_NEAR(gun->transform()->localPosition().x, rest.x, 1e-3);
}

TEST_F(GunTest, HolderSelectsOneRifleAndForwards) {
    BuildRifle();
    GameObject* second = Spawn("Rifle2", fpsCamera->transform());
    Spawn("Model", second->transform());
    auto* gun2 = second->AddComponent<game::Gun>();
    gun2->ZoomFOVLists = {30.f, 15.f};
    // A rifle hidden when the holder starts (one not chosen for the level) is not listed.
    GameObject* hidden = Spawn("Rifle3", fpsCamera->transform());
    hidden->SetActive(false);
    hidden->AddComponent<game::Gun>();
    // Added after the three rifles, so they already exist when the holder starts and gathers its
    // list on the next frame.
    auto* holder = fpsCamera->gameObject()->AddComponent<game::GunHanddle>();
    holder->FPScamera = fpsCamera;
    Step(1);
    ASSERT_EQ(holder->Guns.size(), 2u);
    EXPECT_EQ(holder->CurrentGun.get(), gun);
    EXPECT_TRUE(gun->Active);
    EXPECT_FALSE(gun2->Active);

    holder->SwitchGun();
    EXPECT_EQ(holder->CurrentGun.get(), gun2);
    EXPECT_FALSE(gun->Active);
    EXPECT_FALSE(gun->transform()->Find("Model")->gameObject()->activeSelf()) << "the deselected model is hidden";
    // Calls on the holder must reach the selected rifle, so gun2's index changes.
    holder->ZoomToggle();
    EXPECT_EQ(gun2->IndexZoom, 1);
    holder->HoldBreath(3);
    EXPECT_FLOAT_EQ(view->breathHolderValtarget, 3.f);
    // With two rifles listed, a second switch goes past the end and comes back to the first.
    holder->SwitchGun();
    EXPECT_EQ(holder->CurrentGun.get(), gun);
}

}  // namespace
}  // namespace wildscope::testing
