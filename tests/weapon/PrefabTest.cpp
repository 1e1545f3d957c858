// The authored rig and shot systems load with the generated content and hold together.
#include <gtest/gtest.h>

#include "ShotFixture.h"
#include "weapon/GunHanddle.h"
#include "weapon/TimeManager.h"
#include "weapon/bulletDetector.h"
#include "weapon/camRAy.h"

namespace wildscope::testing {
namespace {

using namespace platform;

class PrefabTest : public ShotFixture {};

// Loads both prefabs through the scene loader and checks that the references inside them resolve
// to real objects and components.
TEST_F(PrefabTest, PlayerRigAndShotSystemsLoad) {
    std::string error;
    auto roots = LoadText(R"({"objects": [
        {"prefab": "prefabs/player_rig.json"},
        {"prefab": "prefabs/shot_systems.json"}]})",
                          &error);
    ASSERT_EQ(roots.size(), 2u) << error;
    // Guns, CurrentGun and the detector's instance are filled in while the components run, so they
    // can be checked only after some frames.
    Step(2);

    auto* holder = FindObjectOfType<game::GunHanddle>();
    ASSERT_TRUE(holder);
    ASSERT_FALSE(holder->Guns.empty());
    game::Gun* g = holder->CurrentGun.get();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Bullets);
    EXPECT_TRUE(g->Shell);
    EXPECT_TRUE(g->ShellSpawn);
    EXPECT_TRUE(g->followCam);
    EXPECT_TRUE(g->gunCam);
    EXPECT_TRUE(g->simpleAim);
    EXPECT_FALSE(g->ZoomFOVLists.empty());
    // Zooming changes the field of view of the rifle's NormalCamera, so the rifle and its holder
    // must share one camera.
    EXPECT_EQ(g->NormalCamera.get(), holder->FPScamera.get());
    EXPECT_TRUE(Find("FPSCamera"));
    EXPECT_TRUE(Find("AnimalCamera"));
    EXPECT_TRUE(FindObjectOfType<game::camRAy>());
    auto* detector = FindObjectOfType<game::bulletDetector>();
    ASSERT_TRUE(detector);
    EXPECT_TRUE(detector->time);
    EXPECT_FALSE(detector->time->enabled()) << "the ramp stays off";
    // SetUp clears this static pointer, so a match means it was set during this test and is not
    // left over from an earlier one.
    EXPECT_EQ(game::bulletDetector::instance.get(), detector);
}

}  // namespace
}  // namespace wildscope::testing
