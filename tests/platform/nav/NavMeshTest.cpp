#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavFixtures.h"

using namespace platform;

namespace {

float Slope(float x, float z) { return 0.3f * x + 0.8f * std::sin(z * 0.25f); }

// A piece of landscape at the shipped grid's 2.34 m spacing: rolling ground, a ridge too steep to
// walk, a bowl and a cliff step, so the walkable area has holes and ragged edges.
float Landscape(float x, float z) {
    const float ridge = 14.0f * std::exp(-0.02f * (x - 10.0f) * (x - 10.0f));
    const float bowl = -5.0f * std::exp(-0.004f * ((x + 25.0f) * (x + 25.0f) + (z - 20.0f) * (z - 20.0f)));
    const float cliff = z < -30.0f ? 3.0f : 0.0f;
    return 4.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f) + ridge * (z > -10.0f ? 1.0f : 0.3f) + bowl + cliff;
}

constexpr float kLandSpacing = 1200.0f / 512.0f;
constexpr int kLandCount = 52;   // 119.5 m
constexpr float kLandMin = -60.0f;

NavHeightGrid LandscapeGrid() {
    NavHeightGrid g;
    g.origin = glm::vec3(kLandMin, 0.0f, kLandMin);
    g.spacing = kLandSpacing;
    g.countX = g.countZ = kLandCount;
    for (int z = 0; z < kLandCount; ++z)
        for (int x = 0; x < kLandCount; ++x)
            g.heights.push_back(Landscape(kLandMin + kLandSpacing * static_cast<float>(x),
                                          kLandMin + kLandSpacing * static_cast<float>(z)));
    return g;
}

// Share of a 0.5 m sample grid over the landscape where the mesh lies within `tolerance` of the
// ground, and the points where the two bakes disagree.
double Coverage(const NavMesh& mesh, float tolerance = 0.6f) {
    int covered = 0, total = 0;
    const float extent = kLandSpacing * static_cast<float>(kLandCount - 1);
    for (float z = kLandMin + 0.25f; z < kLandMin + extent; z += 0.5f)
        for (float x = kLandMin + 0.25f; x < kLandMin + extent; x += 0.5f) {
            ++total;
            const auto h = mesh.SampleHeight({x, Landscape(x, z), z}, 3.0f);
            if (h && std::abs(*h - Landscape(x, z)) < tolerance) ++covered;
        }
    return static_cast<double>(covered) / total;
}

TEST(NavMeshBuilder, PathAroundWallBendsAndCrossesTiles) {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, navtest::Flat));
    builder.AddBox({.center = {0.0f, 1.0f, 0.0f}, .halfExtents = {8.0f, 1.5f, 0.25f}});
    const NavBakeResult baked = builder.Bake();
    ASSERT_TRUE(baked) << baked.error;
    EXPECT_GT(baked.tilesX * baked.tilesZ, 4);
    EXPECT_EQ(baked.tilesBuilt, baked.tilesX * baked.tilesZ);

    const NavPath path = baked.mesh->FindPath({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 20.0f + 4.0f);   // a straight line would be 20 m
    float widest = 0.0f;
    for (const glm::vec3& c : path.corners) widest = std::max(widest, std::abs(c.x));
    EXPECT_GE(widest, 8.0f);   // it went round an end of the wall
    EXPECT_NEAR(path.corners.back().z, 10.0f, 0.1f);
}

TEST(NavMeshBuilder, ThreadCountDoesNotChangeTheMesh) {
    auto bake = [](int threads) {
        NavBuildSettings s = navtest::SmallTiles();
        s.threads = threads;
        NavMeshBuilder builder(s);
        builder.SetTerrain(navtest::Grid(40.0f, Slope));
        for (int i = 0; i < 12; ++i)
            builder.AddBox({.center = {-15.0f + 2.5f * i, 0.5f, std::sin(i * 1.7f) * 12.0f}, .halfExtents = {0.6f, 2.0f, 0.6f}});
        return builder.Bake();
    };
    const NavBakeResult one = bake(1), many = bake(6);
    ASSERT_TRUE(one) << one.error;
    ASSERT_TRUE(many) << many.error;
    EXPECT_EQ(one.polygons, many.polygons);
    EXPECT_EQ(one.tilesBuilt, many.tilesBuilt);
}

// The height grid is voxelized by its own columns; Recast's triangle rasterizer on the same grid is
// the reference. Both must give the same walkable ground, and the ground the game has always had.
TEST(NavMeshBuilder, AHeightGridCoversTheGroundItsTrianglesDo) {
    const NavHeightGrid grid = LandscapeGrid();
    NavMeshBuilder asGrid;
    asGrid.SetTerrain(grid);
    NavMeshBuilder asTriangles;
    NavTriangleMesh tris;
    for (int z = 0; z < grid.countZ; ++z)
        for (int x = 0; x < grid.countX; ++x)
            tris.vertices.emplace_back(grid.origin.x + grid.spacing * static_cast<float>(x),
                                       grid.heights[static_cast<size_t>(z * grid.countX + x)],
                                       grid.origin.z + grid.spacing * static_cast<float>(z));
    for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(grid.countZ); ++z)
        for (uint32_t x = 0; x + 1 < static_cast<uint32_t>(grid.countX); ++x) {
            const uint32_t a = z * static_cast<uint32_t>(grid.countX) + x, b = a + 1,
                           c = a + static_cast<uint32_t>(grid.countX), d = c + 1;
            tris.indices.insert(tris.indices.end(), {a, c, b, b, c, d});   // split b-c, as the grid is
        }
    asTriangles.AddMesh(std::move(tris));
    const NavBakeResult fast = asGrid.Bake(), reference = asTriangles.Bake();
    ASSERT_TRUE(fast) << fast.error;
    ASSERT_TRUE(reference) << reference.error;

    const double fastCover = Coverage(*fast.mesh), referenceCover = Coverage(*reference.mesh);
    EXPECT_NEAR(fastCover, referenceCover, 0.01);
    // What the bake with 0.6 m cells, 64-cell tiles and a 3.6 m detail sampling gave: the ridge,
    // the cliff and the erosion at the edges leave a quarter unwalkable.
    EXPECT_NEAR(fastCover, 0.756, 0.01);
    EXPECT_NEAR(referenceCover, 0.756, 0.01);
}

TEST(NavMesh, SampleHeightAndNearestPointFollowTheTerrain) {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, Slope));
    const NavBakeResult baked = builder.Bake();
    ASSERT_TRUE(baked) << baked.error;

    for (glm::vec2 xz : {glm::vec2(0.0f, 0.0f), glm::vec2(-12.3f, 7.9f), glm::vec2(14.5f, -16.1f),
                         glm::vec2(5.2f, 5.2f)}) {
        SCOPED_TRACE(testing::Message() << "at " << xz.x << ", " << xz.y);
        const auto h = baked.mesh->SampleHeight({xz.x, 100.0f, xz.y}, 200.0f);
        ASSERT_TRUE(h.has_value());
        EXPECT_NEAR(*h, Slope(xz.x, xz.y), 0.3f);
    }
    // Far outside the terrain there is nothing to sample.
    EXPECT_FALSE(baked.mesh->SampleHeight({500.0f, 0.0f, 0.0f}).has_value());

    // A point beyond the edge snaps back onto the mesh, at its surface height.
    const auto edge = baked.mesh->NearestPoint({22.0f, 5.0f, 3.0f});
    ASSERT_TRUE(edge.has_value());
    EXPECT_NEAR(edge->x, 20.0f - 0.4f, 0.5f);
    EXPECT_NEAR(edge->z, 3.0f, 0.3f);
    EXPECT_NEAR(edge->y, Slope(edge->x, edge->z), 0.35f);
}

TEST(NavMesh, PathToUnreachableGoalIsPartialAndEndsNearest) {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, navtest::Flat));
    // A 4 m block with a walkable top nobody can climb onto.
    builder.AddBox({.center = {5.0f, 2.0f, 5.0f}, .halfExtents = {3.0f, 2.0f, 3.0f}, .walkable = true});
    const NavBakeResult baked = builder.Bake();
    ASSERT_TRUE(baked) << baked.error;
    const glm::vec3 onTop(5.0f, 4.0f, 7.0f);
    ASSERT_TRUE(baked.mesh->NearestPoint(onTop).has_value());
    EXPECT_GT(baked.mesh->NearestPoint(onTop)->y, 3.5f);

    const NavPath path = baked.mesh->FindPath({-10.0f, 0.0f, -10.0f}, onTop);
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const glm::vec3 end = path.corners.back();
    EXPECT_NEAR(end.x, 5.0f, 0.5f);
    EXPECT_NEAR(end.z, 8.0f + 0.4f, 0.5f);   // the ground just past the block's +Z face
    EXPECT_LT(end.y, 0.5f);
    EXPECT_EQ(baked.mesh->NearestReachablePoint({-10.0f, 0.0f, -10.0f}, onTop).value_or(glm::vec3(0.0f)), end);
}

TEST(NavMeshBuilder, BadInputGivesAClearErrorAndNoMesh) {
    auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(NavMeshBuilder&)> setup;
        const char* expected;   // part of the error text
    };
    const Case cases[] = {
        {"empty", [](NavMeshBuilder&) {}, "no geometry"},
        {"grid size mismatch",
         [](NavMeshBuilder& b) {
             NavHeightGrid g = navtest::Grid(10.0f, navtest::Flat);
             g.heights.pop_back();
             b.SetTerrain(g);
         },
         "heights"},
        {"grid too small", [](NavMeshBuilder& b) { b.SetTerrain({.countX = 1, .countZ = 1, .heights = {0.0f}}); }, "2 x 2"},
        {"nan height",
         [nan](NavMeshBuilder& b) {
             NavHeightGrid g = navtest::Grid(10.0f, navtest::Flat);
             g.heights[7] = nan;
             b.SetTerrain(g);
         },
         "not a number"},
        {"index out of range",
         [](NavMeshBuilder& b) { b.AddMesh({.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, .indices = {0, 1, 3}}); },
         "index 3"},
        {"ragged indices",
         [](NavMeshBuilder& b) { b.AddMesh({.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, .indices = {0, 1}}); },
         "multiple of 3"},
        {"bad cell size",
         [](NavMeshBuilder& b) {
             b.settings().cellSize = 0.0f;
             b.SetTerrain(navtest::Grid(10.0f, navtest::Flat));
         },
         "cell size"},
        {"only walls",
         [](NavMeshBuilder& b) {
             b.AddMesh({.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, .indices = {0, 1, 2, 0, 2, 3}});
             b.AddMesh({.vertices = {{0, 0, 0}, {0, 0, 10}, {0, 10, 10}}, .indices = {0, 1, 2}});
         },
         "walkable"},
        {"too steep",
         [](NavMeshBuilder& b) {
             b.settings().agentMaxSlope = 20.0f;
             b.SetTerrain(navtest::Grid(10.0f, [](float x, float) { return 0.8f * x; }));
         },
         "walkable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuilder builder;
        c.setup(builder);
        const NavBakeResult r = builder.Bake();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.mesh, nullptr);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

}  // namespace
