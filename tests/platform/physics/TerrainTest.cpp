/*
 * Checks that TerrainData and the terrain collider built from it describe the same surface.
 * Heights are sampled directly in the terrain's own coordinates, then compared with rays cast at a
 * body in a PhysicsWorld, whose position is the terrain's (0, 0) corner. Both must split each grid
 * cell along the same diagonal, or heights and normals would part inside the cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainData.h"

namespace platform {
namespace {

// A rough, uneven grid: neighbouring cells disagree strongly, so the wrong diagonal shows.
std::shared_ptr<TerrainData> RoughTerrain(int count, float size) {
    // A fixed seed gives the same heights on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> h(0.0f, 8.0f);
    std::vector<float> heights(static_cast<size_t>(count) * count);
    for (auto& v : heights) v = h(rng);
    return std::make_shared<TerrainData>(count, count, size, size, std::move(heights));
}

TEST(TerrainData, SamplesGridPointsAndEdges) {
    // The four heights do not lie in one plane, so the centre tells the diagonals apart: 1.5
    // between the corners 1 and 2, but 2.0 between 0 and 4.
    TerrainData t(2, 2, 10.0f, 20.0f, {0.0f, 1.0f, 2.0f, 4.0f});  // (col,row): (0,0)=0 (1,0)=1 (0,1)=2 (1,1)=4
    EXPECT_FLOAT_EQ(t.SampleHeight(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(t.SampleHeight(10, 0), 1.0f);
    EXPECT_FLOAT_EQ(t.SampleHeight(0, 20), 2.0f);
    EXPECT_FLOAT_EQ(t.SampleHeight(10, 20), 4.0f);
    // On the split diagonal both triangles agree: halfway between (1,0) and (0,1).
    EXPECT_FLOAT_EQ(t.SampleHeight(5, 10), 1.5f);
    EXPECT_FLOAT_EQ(t.SampleHeight(-5, -5), 0.0f);  // outside: nearest edge
    EXPECT_FLOAT_EQ(t.SampleHeight(50, 50), 4.0f);
    // Refused: a grid only one column wide, and a height list shorter than columns times rows.
    EXPECT_THROW(TerrainData(1, 2, 1.0f, 1.0f, {0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(TerrainData(2, 2, 1.0f, 1.0f, {0.0f}), std::invalid_argument);

    // Samples are scaled by 65535, so the largest gives the full 100 m and 32768 gives 50.0008.
    auto s = TerrainData::FromSamples16(2, 2, 1.0f, 1.0f, 100.0f, {0, 65535, 32768, 0});
    EXPECT_FLOAT_EQ(s.At(1, 0), 100.0f);
    EXPECT_NEAR(s.At(0, 1), 50.0f, 1e-3f);
}

// What rays and characters land on is exactly what SampleHeight says, everywhere.
TEST(TerrainData, SampleHeightMatchesTheColliderUnderRays) {
    const auto terrain = RoughTerrain(33, 64.0f);
    PhysicsWorld w;
    BodyDesc d;
    d.shape = CollisionShape::Terrain(terrain);
    d.position = {100.0f, -3.0f, 50.0f};  // the (0, 0) corner
    d.userId = 11;
    d.layer = 11;
    ASSERT_TRUE(w.CreateBody(d));

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.01f, 63.99f);
    for (int i = 0; i < 500; ++i) {
        // World position is the corner plus x and z. Rays start at y = 50, above the highest
        // possible ground of 8 - 3 = 5.
        const float x = u(rng), z = u(rng);
        auto hit = w.Raycast({100.0f + x, 50.0f, 50.0f + z}, {0, -1, 0}, 100.0f);
        ASSERT_TRUE(hit) << x << "," << z;
        EXPECT_NEAR(hit->point.y, -3.0f + terrain->SampleHeight(x, z), 2e-3f) << x << "," << z;
        EXPECT_EQ(hit->userId, 11u);
        // The normal is constant within a triangle and changes across the diagonal, so it exposes
        // a wrong split even where the heights nearly agree.
        const glm::vec3 n = terrain->SampleNormal(x, z);
        EXPECT_NEAR(hit->normal.x, n.x, 1e-3f);
        EXPECT_NEAR(hit->normal.y, n.y, 1e-3f);
        EXPECT_NEAR(hit->normal.z, n.z, 1e-3f);
    }
}

// The pose read back must be the corner passed in, not the middle of the 10 m square, which would
// be x = 8, z = 10.
TEST(TerrainData, PoseOfTheTerrainBodyIsItsCorner) {
    PhysicsWorld w;
    BodyDesc d;
    d.shape = CollisionShape::Terrain(RoughTerrain(5, 10.0f));
    d.position = {3, 4, 5};
    const BodyHandle b = w.CreateBody(d);
    const Pose p = w.GetPose(b);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, 4.0f, 1e-5f);
    EXPECT_NEAR(p.position.z, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
