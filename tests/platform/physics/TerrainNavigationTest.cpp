// The terrain and static box colliders are what the navmesh is baked from.
#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class TerrainNavigationTest : public wildscope::testing::SceneFixture {
protected:
    // The base fixture is set up first, then the physics and nav types are registered, so both are
    // in place before a test body adds its components.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
        RegisterNavTypes();
    }
};

}  // namespace

TEST_F(TerrainNavigationTest, AgentWalksOnTheTerrainAroundAStaticBoxCollider) {
    // 24 x 24 m of gently sloping ground from (-12, 0, -12); a wall collider across z = 0.
    auto* ground = Spawn("ground");
    ground->transform()->SetPosition({-12, 0, -12});
    auto* terrain = ground->AddComponent<Terrain>();
    const int n = 25;
    std::vector<float> heights;
    // 25 points over 24 m give cells of 1 m, rising 0.05 m per row: 0.6 m at the wall in row 12,
    // 0.9 m at the target in row 18.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) heights.push_back(0.05f * static_cast<float>(z));
    terrain->SetHeights(n, n, 24.f, 24.f, heights);

    auto* wall = Spawn("wall");
    wall->transform()->SetPosition({0, terrain->SampleHeight({0, 0, 0}) + 1.f, 0});
    // Kept inactive while the collider is added, so that its size and navigationStatic flag are
    // set before it goes live.
    wall->SetActive(false);
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {10, 2, 1};
    box->navigationStatic = true;
    wall->SetActive(true);

    auto* walker = Spawn("walker");
    walker->transform()->SetPosition({0, terrain->SampleHeight({0, 0, -6}), -6});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    const glm::vec3 target(0, terrain->SampleHeight({0, 0, 6}), 6);
    ASSERT_TRUE(agent->SetDestination(target)) << NavSystem::Current().lastError();

    float widest = 0.f;
    // The condition also carries the checks, so they cover the whole walk and not just its end.
    const bool arrived = StepUntil(
        [&] {
            glm::vec3 p = walker->transform()->position();
            widest = std::max(widest, std::abs(p.x));
            EXPECT_NEAR(p.y, terrain->SampleHeight(p), 0.45f) << "keeps to the terrain";
            EXPECT_FALSE(std::abs(p.x) < 5.f && std::abs(p.z) < 0.5f) << "walked through the wall";
            return agent->reachedDestination();
        },
        30.0, 1.0 / 30.0);
    ASSERT_TRUE(arrived);
    EXPECT_GT(widest, 5.f) << "went round the wall";

    // Switching the terrain off takes its ground out of the next bake.
    ground->SetActive(false);
    // Only the request for a new bake is checked here, not its result.
    EXPECT_TRUE(NavSystem::Current().dirty());
}
