/*
 * Runs navigation components in scenes loaded from JSON text, stepped in fixed frames of a
 * thirtieth of a second. Surfaces and obstacles supply the geometry, NavSystem bakes it into a
 * mesh when an agent first needs it or at the end of a frame, and agents then move their objects'
 * transforms along it. The bake count of the current NavSystem is how the tests see when a bake
 * happened. Component types and asset loaders have to be registered before a scene is loaded, and
 * a heightmap has to be written before the scene that names it.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/assets/SceneAssetLoaders.h"
#include "platform/nav/NavFixtures.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "support/SceneFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr double kDt = 1.0 / 30.0;

// Distance in plan only, because an agent's height may differ a little from the ground or the
// target without mattering here.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

class NavComponentsTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Scene text names components by type and heightmaps by asset path, so both registrations
        // have to come before the first LoadText.
        RegisterNavTypes();
        RegisterAssetLoaders();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The files go only after the scene is torn down. Tests that wrote no heightmap leave the
        // path empty and skip this.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // 20 x 20 m of flat ground from (-10, 0, -10), a wall 8 m wide across z = 0, and a walker at
    // z = -5 behind it.
    NavMeshAgent* LoadWalledScene(const std::string& agentFields = R"({"stoppingDistance": 0.5})") {
        // The agent fields are pasted in as they are, so they must form a JSON object. The wall's
        // size is multiplied by its scale: 4 * 2 = 8 m wide, x from -4 to 4, and z from -0.5 to
        // 0.5.
        const std::string text = R"({"objects": [
            {"name": "walker", "transform": {"position": [0, 0, -5]},
             "components": [{"type": "NavMeshAgent", "fields": )" +
                                 agentFields + R"(}]},
            {"name": "ground", "transform": {"position": [-10, 0, -10]},
             "components": [{"type": "NavMeshSurface", "fields": {"size": [20, 0, 20]}}]},
            {"name": "wall", "transform": {"position": [0, 1, 0], "scale": [2, 1, 1]},
             "components": [{"type": "NavObstacle", "fields": {"size": [4, 2, 1]}}]},
            {"name": "crate", "transform": {"position": [6, 0.5, 6]},
             "components": [{"type": "NavObstacle", "fields": {"isStatic": false}}]}]})";
        std::string error;
        auto roots = LoadText(text, &error);
        // A fatal gtest assertion needs a function returning void, so this one only records the
        // failure. A missing walker comes back as null, which callers have to check before using
        // the agent.
        EXPECT_EQ(roots.size(), 4u) << error;
        GameObject* walker = Find("walker");
        return walker ? walker->GetComponent<NavMeshAgent>() : nullptr;
    }

    // A Gray16 PNG of (n+1) x (n+1) samples with heights from `h(x, z)` in [0, 1].
    std::string WriteHeightmap(int n, float (*h)(int, int)) {
        std::random_device rd;
        // Random numbers in the name keep test runs at the same time from writing into each
        // other's directory.
        dir_ = fs::temp_directory_path() / ("wildscope_nav_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_ / "terrain");
        std::vector<uint16_t> values;
        // Samples go row by row with x running fastest, the order in which the image is written. A
        // height of 1 becomes 65535; anything above would wrap in the 16-bit cast, hence the [0,
        // 1] range.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                values.push_back(static_cast<uint16_t>(std::lround(h(x, z) * 65535.0f)));
        png_image image;
        // libpng's simplified API needs the struct zeroed and the version set before use.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = image.height = static_cast<png_uint_32>(n + 1);
        image.format = PNG_FORMAT_LINEAR_Y;
        // The first 0 keeps 16 bits per sample instead of converting to 8, and the second says
        // that the rows are packed without padding.
        EXPECT_TRUE(png_image_write_to_file(&image, (dir_ / "terrain/ramp.png").c_str(), 0, values.data(), 0,
                                            nullptr));
        auto roots = ContentRoots::Get();
        // The new directory goes to the front of the roots, and the returned path is relative to
        // it, so the scene text can name the asset without the temporary path.
        roots.insert(roots.begin(), dir_);
        ContentRoots::Set(roots);
        return "terrain/ramp.png";
    }

    // Empty until WriteHeightmap runs; TearDown uses that to decide whether there is anything to
    // delete.
    fs::path dir_;
};

}  // namespace

TEST_F(NavComponentsTest, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = LoadWalledScene();
    ASSERT_NE(agent, nullptr);
    NavSystem& nav = NavSystem::Current();
    EXPECT_EQ(nav.bakeCount(), 0) << "nothing baked while the scene was still being created";

    const glm::vec3 target(0, 0, 5);
    ASSERT_TRUE(agent->SetDestination(target)) << "the first agent that needs the mesh bakes it";
    EXPECT_EQ(nav.bakeCount(), 1);
    Transform* t = agent->transform();
    float widest = 0.0f;
    // The checks sit inside the predicate so that they look at positions along the way: an agent
    // that cut through the wall would still arrive, and its end position alone would not show it.
    const bool arrived = StepUntil(
        [&] {
            const glm::vec3 p = t->position();
            widest = std::max(widest, std::abs(p.x));
            EXPECT_NEAR(p.y, 0.0f, 0.25f) << "stays on the ground";
            EXPECT_FALSE(std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f)
                << "walked through the wall at " << p.x;
            return agent->reachedDestination();
        },
        20.0, kDt);
    ASSERT_TRUE(arrived);
    EXPECT_GT(widest, 4.0f) << "went round the end of the wall";
    // An extra second lets the agent brake before its resting place is measured. It has to lie
    // between 0.3 and 0.55 m from the target for a stopping distance of 0.5.
    StepSeconds(1.0, kDt);
    EXPECT_LE(FlatDistance(t->position(), target), 0.5f + 0.05f);
    EXPECT_GT(FlatDistance(t->position(), target), 0.3f) << "halts short, at the stopping distance";
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), FlatDistance(t->position(), agent->destination()), 0.1f);
    EXPECT_GT(t->forward().z, 0.5f) << "faces the way it walked";
    EXPECT_EQ(nav.bakeCount(), 1) << "the crate is not static, so nothing asked for another bake";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(NavComponentsTest, DisabledAgentStopsAndMovedObjectTakesTheAgentAlong) {
    NavMeshAgent* agent = LoadWalledScene(R"({"speed": 2})");
    ASSERT_NE(agent, nullptr);
    // No destination has been set yet, so this bake comes from the frame and not from an agent
    // asking for a path.
    Step(1, kDt);
    EXPECT_EQ(NavSystem::Current().bakeCount(), 1) << "baked at the end of the loading frame";
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    StepSeconds(1.0, kDt);
    Transform* t = agent->transform();
    const glm::vec3 before = t->position();
    EXPECT_GT(FlatDistance(before, {0, 0, -5}), 1.0f) << "walking";

    agent->SetEnabled(false);
    StepSeconds(1.0, kDt);
    // Compared exactly, since a disabled agent must not write to its transform at all.
    EXPECT_EQ(t->position(), before);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->SetDestination({8, 0, -8})) << "refused while disabled";
    // An agent that had kept its path would walk on toward (8, 0, -8) in the next second and
    // exceed the 1 cm limit.
    agent->SetEnabled(true);
    StepSeconds(1.0, kDt);
    EXPECT_LT(FlatDistance(t->position(), before), 0.01f) << "the path was forgotten";

    // isStopped holds it; moving the object puts the agent there.
    ASSERT_TRUE(agent->SetDestination({-8, 0, -8}));
    // Stopping keeps the destination: once the flag is cleared below, the agent walks there
    // without another SetDestination.
    agent->isStopped = true;
    StepSeconds(0.5, kDt);
    EXPECT_LT(FlatDistance(t->position(), before), 0.2f);
    // This sets the transform, not the agent, so the agent has to pick up the new place by itself.
    // From here the goal is about 5.4 m away, some 2.7 s at speed 2, within the 5 s allowed.
    t->SetPosition({-6, 0, -3});
    agent->isStopped = false;
    StepUntil([&] { return agent->reachedDestination(); }, 5.0, kDt);
    EXPECT_LT(FlatDistance(t->position(), {-8, 0, -8}), 0.3f);
    EXPECT_LT(agent->remainingDistance(), 0.3f);
}

TEST_F(NavComponentsTest, AgentKeepsToAHeightmapSurfaceAndRebakesWhenGroundChanges) {
    // A ramp rising 4 m over 32 m toward +X.
    const std::string ramp = WriteHeightmap(32, [](int x, int) { return x / 32.0f; });
    const std::string text = R"({"objects": [
        {"name": "hill", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "NavMeshSurface", "fields": {"heightmap": {"asset": ")" +
                             ramp + R"("}, "size": [32, 4, 32]}}]},
        {"name": "walker", "transform": {"position": [2, 0, 16]}, "components": [{"type": "NavMeshAgent"}]}]})";
    std::string error;
    ASSERT_EQ(LoadText(text, &error).size(), 2u) << error;
    NavMeshAgent* agent = Find("walker")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({30, 0, 16}));
    auto ground = [](glm::vec3 p) { return 1.0f + 4.0f * p.x / 32.0f; };
    // There is no Step since the destination was set, so the agent has to be on the mesh already.
    // It was loaded at y = 0, while the ground at x = 2 is at 1.25.
    EXPECT_NEAR(agent->transform()->position().y, ground(agent->transform()->position()), 0.3f)
        << "put on the slope";
    ASSERT_TRUE(StepUntil(
        [&] {
            const glm::vec3 p = agent->transform()->position();
            EXPECT_NEAR(p.y, ground(p), 0.3f) << "at x = " << p.x;
            return agent->reachedDestination();
        },
        20.0, kDt));
    EXPECT_NEAR(agent->transform()->position().x, 30.0f, 0.3f);

    // A geometry source (what the terrain will feed) adds ground; the agent is put back and walks onto it.
    NavSystem& nav = NavSystem::Current();
    const int baked = nav.bakeCount();
    int id = nav.AddSource([](NavMeshBuilder& b) {
        NavTriangleMesh deck;
        // The deck starts at x = 32, where the ramp ends at 1 + 4 = 5 m, so the two surfaces meet
        // and an agent can cross. The vertices are wound so that both triangles face up.
        deck.vertices = {{32, 5, 10}, {32, 5, 22}, {44, 5, 22}, {44, 5, 10}};
        deck.indices = {0, 1, 2, 0, 2, 3};
        b.AddMesh(deck);
    });
    // Adding a source bakes nothing by itself; the next frame does it, and only once.
    Step(1, kDt);
    EXPECT_EQ(nav.bakeCount(), baked + 1);
    ASSERT_TRUE(agent->SetDestination({40, 5, 16}));
    ASSERT_TRUE(StepUntil([&] { return agent->reachedDestination(); }, 10.0, kDt));
    EXPECT_NEAR(agent->transform()->position().y, 5.0f, 0.3f);
    // Removal likewise only marks the mesh as out of date, which is why the test checks the flag
    // and not the bake count.
    nav.RemoveSource(id);
    EXPECT_TRUE(nav.dirty());
}
