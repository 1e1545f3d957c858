/*
 * Bakes small navigation meshes and drives agents across them through a crowd in fixed time steps,
 * checking where they end up, how they turn and what is refused. A typical test bakes a mesh,
 * hands it to a crowd, adds an agent, sets a destination and then calls Update until the agent
 * arrives or time runs out. An agent moves along its path only through Update, so expectations
 * about motion depend on how many steps ran, while placing, warping and refusals show at once. The
 * meshes come from real bakes, so positions are compared with tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/LogCapture.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavFixtures.h"
#include "platform/nav/NavMeshBuilder.h"

using namespace platform;

namespace {

// One simulation step; loops of 30 updates below therefore stand for one second.
constexpr float kDt = 1.0f / 30.0f;

// Rises 0.3 m per metre along x and at most 0.8 * 0.25 = 0.2 along z, about 20 degrees at the
// steepest.
float Slope(float x, float z) { return 0.3f * x + 0.8f * std::sin(z * 0.25f); }

// A fatal ASSERT needs a void function, so a failed bake is only recorded here and the mesh is
// still returned. A caller that dereferences the mesh has to check it first.
std::shared_ptr<NavMesh> Bake(NavMeshBuilder& builder) {
    NavBakeResult r = builder.Bake();
    EXPECT_TRUE(r) << r.error;
    return r.mesh;
}

// Flat 40 x 40 m ground with a 16 m wall across the middle and a 4 m high,
// walkable-topped block no agent can climb.
std::shared_ptr<NavMesh> WalledGround() {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, navtest::Flat));
    // Spans x -8 to 8 and y -0.5 to 2.5, so its foot is sunk into the ground and both ends leave
    // room to walk round.
    builder.AddBox({.center = {0.0f, 1.0f, 0.0f}, .halfExtents = {8.0f, 1.5f, 0.25f}});
    builder.AddBox({.center = {-14.0f, 2.0f, -14.0f}, .halfExtents = {3.0f, 2.0f, 3.0f}, .walkable = true});
    return Bake(builder);
}

// Steps until the agent reaches its destination or `seconds` pass; returns the path walked.
std::vector<glm::vec3> Walk(NavCrowd& crowd, NavAgentId id, float seconds) {
    // The starting position counts as the first point, so the trail is never empty, even if the
    // agent has already arrived.
    std::vector<glm::vec3> trail{crowd.Position(id)};
    for (float t = 0.0f; t < seconds && !crowd.ReachedDestination(id); t += kDt) {
        crowd.Update(kDt);
        trail.push_back(crowd.Position(id));
    }
    return trail;
}

TEST(NavCrowd, ReachesGoalAroundWallWithinStoppingDistance) {
    NavCrowd crowd(WalledGround());
    const glm::vec3 goal(0.0f, 0.0f, 10.0f);
    // Both passes share one crowd; the agent is removed at the end of each so that the next starts
    // from the same spot with nobody in the way.
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        const NavAgentId id = crowd.AddAgent({0.0f, 0.0f, -10.0f}, {.radius = 0.4f, .stoppingDistance = stopping});
        ASSERT_NE(id, kNoNavAgent);
        ASSERT_TRUE(crowd.SetDestination(id, goal));
        const std::vector<glm::vec3> trail = Walk(crowd, id, 30.0f);

        ASSERT_TRUE(crowd.ReachedDestination(id));
        // Measured to the crowd's own destination, which is the goal moved onto the mesh; the next
        // check bounds that shift separately.
        const float left = glm::distance(crowd.Position(id), crowd.Destination(id));
        EXPECT_LT(glm::distance(crowd.Destination(id), goal), 0.2f);
        // A stopping distance of 0 still counts as arrived within 0.05 m, so the limits are 0.06 m
        // and 1.51 m.
        EXPECT_LE(left, std::max(stopping, 0.05f) + 0.01f);
        if (stopping > 0.0f) {
            EXPECT_GT(left, stopping * 0.5f);   // halted short, did not walk on
        }
        // Start and goal both lie at x = 0, so a path straight through the wall would keep this
        // near zero.
        float widest = 0.0f;
        for (const glm::vec3& p : trail) widest = std::max(widest, std::abs(p.x));
        EXPECT_GT(widest, 8.0f);   // bent round the end of the wall
        // Once there it stays put.
        const glm::vec3 there = crowd.Position(id);
        for (int i = 0; i < 30; ++i) crowd.Update(kDt);
        EXPECT_LT(glm::distance(crowd.Position(id), there), 0.05f);
        EXPECT_LT(crowd.RemainingDistance(id), std::max(stopping, 0.05f) + 0.01f);
        crowd.RemoveAgent(id);
        EXPECT_FALSE(crowd.HasAgent(id));
    }
}

TEST(NavCrowd, StaysOnSlopedSurface) {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, Slope));
    auto mesh = Bake(builder);
    ASSERT_TRUE(mesh);
    NavCrowd crowd(mesh);
    // Starts 10 m above the surface, to show that placement looks downward for ground.
    const NavAgentId id = crowd.AddAgent({-15.0f, Slope(-15.0f, -15.0f) + 10.0f, -15.0f}, {.speed = 5.0f});
    ASSERT_NE(id, kNoNavAgent);
    EXPECT_NEAR(crowd.Position(id).y, Slope(-15.0f, -15.0f), 0.3f);   // dropped onto the ground

    ASSERT_TRUE(crowd.SetDestination(id, {15.0f, 0.0f, 14.0f}));
    float worstMesh = 0.0f, worstTerrain = 0.0f;
    int steps = 0;
    for (; steps < 600 && !crowd.ReachedDestination(id); ++steps) {
        crowd.Update(kDt);
        const glm::vec3 p = crowd.Position(id);
        // A point with no mesh under it becomes a huge error, so leaving the mesh fails the test
        // instead of being skipped.
        worstMesh = std::max(worstMesh, std::abs(p.y - mesh->SampleHeight(p).value_or(1e9f)));
        worstTerrain = std::max(worstTerrain, std::abs(p.y - Slope(p.x, p.z)));
    }
    EXPECT_TRUE(crowd.ReachedDestination(id));
    // The straight line is about 42 m, some 250 steps at 5 m/s; arriving within 100 would mean the
    // agent jumped.
    EXPECT_GT(steps, 100);
    EXPECT_LT(worstMesh, 0.02f);
    EXPECT_LT(worstTerrain, 0.35f);   // voxels round the surface up by a cell height or two
}

TEST(NavCrowd, StopHoldsPositionAndResumeFinishes) {
    NavCrowd crowd(WalledGround());
    const NavAgentId id = crowd.AddAgent({-5.0f, 0.0f, -10.0f});
    ASSERT_TRUE(crowd.SetDestination(id, {5.0f, 0.0f, -10.0f}));
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    // Without real speed here, the stop checks below would pass for an agent that never moved.
    ASSERT_GT(glm::length(crowd.Velocity(id)), 1.0f);

    crowd.Stop(id);
    EXPECT_TRUE(crowd.IsStopped(id));
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);   // time to brake
    // Sampled only after braking, so the distance covered while slowing down is not counted as
    // drift.
    const glm::vec3 held = crowd.Position(id);
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::distance(crowd.Position(id), held), 0.01f);
    EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f);
    // Stopping is a pause: the destination is kept, and Resume needs no new SetDestination.
    EXPECT_FALSE(crowd.ReachedDestination(id));
    EXPECT_TRUE(crowd.HasDestination(id));

    crowd.Resume(id);
    EXPECT_FALSE(crowd.IsStopped(id));
    Walk(crowd, id, 20.0f);
    EXPECT_TRUE(crowd.ReachedDestination(id));
    EXPECT_LT(glm::distance(crowd.Position(id), crowd.Destination(id)), 0.06f);
    EXPECT_LT(glm::distance(crowd.Destination(id), glm::vec3(5.0f, 0.0f, -10.0f)), 0.2f);
}

TEST(NavCrowd, OffMeshDestinationEndsAtNearestReachablePoint) {
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec3 expectedEnd;   // y ignored
        float tolerance;
        NavPathStatus status;
    };
    const Case cases[] = {
        // Past the terrain edge: the edge, less the agent radius.
        {"beyond edge", {24.0f, 0.0f, 5.0f}, {19.6f, 0.0f, 5.0f}, 0.5f, NavPathStatus::Complete},
        // On top of the unclimbable block: the ground beside it nearest to the target.
        {"unreachable top", {-14.0f, 4.0f, -12.0f}, {-14.0f, 0.0f, -10.6f}, 0.7f, NavPathStatus::Partial},
        // Inside the wall: to one side of it.
        {"inside wall", {0.0f, 1.0f, 0.1f}, {0.0f, 0.0f, 0.75f}, 0.5f, NavPathStatus::Complete},
    };
    NavCrowd crowd(WalledGround());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavAgentId id = crowd.AddAgent({0.0f, 0.0f, 8.0f});
        ASSERT_TRUE(crowd.SetDestination(id, c.target));
        Walk(crowd, id, 40.0f);
        EXPECT_TRUE(crowd.ReachedDestination(id)) << crowd.RemainingDistance(id);
        // Partial marks a target that has mesh of its own, the block's top, but no route to it.
        // The other two targets are moved to reachable mesh first, so their paths are complete.
        EXPECT_EQ(crowd.PathStatus(id), c.status);
        const glm::vec3 p = crowd.Position(id);
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.expectedEnd.x, c.expectedEnd.z)), c.tolerance)
            << p.x << ", " << p.y << ", " << p.z;
        // Height is checked apart from the ground-plane distance; ending on the 4 m block top
        // would fail here.
        EXPECT_NEAR(p.y, 0.0f, 0.2f);
        crowd.RemoveAgent(id);
    }
    // Nothing near at all: refused, the agent keeps still.
    const NavAgentId id = crowd.AddAgent({0.0f, 0.0f, 8.0f});
    // The target 4 m past the edge was accepted above; this one is 280 m past it, too far to be
    // moved onto the mesh.
    EXPECT_FALSE(crowd.SetDestination(id, {300.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(crowd.HasDestination(id));
}

TEST(NavCrowd, YawTurnsTowardVelocityAtAngularSpeed) {
    NavCrowd crowd(WalledGround());
    // High acceleration brings the velocity round to +X almost at once, leaving the angular speed
    // as the limit on turning.
    const NavAgentId id = crowd.AddAgent({-5.0f, 0.0f, 10.0f}, {.acceleration = 100.0f, .angularSpeed = 90.0f});
    ASSERT_TRUE(crowd.SetDestination(id, {10.0f, 0.0f, 10.0f}));   // due +X: yaw 90
    float previous = crowd.Yaw(id);
    EXPECT_FLOAT_EQ(previous, 0.0f);
    for (int i = 0; i < 15; ++i) {
        crowd.Update(kDt);
        // At most 3 degrees a step, so the 15 steps can reach 45 at best; the check after the loop
        // asks for more than 30.
        EXPECT_LE(crowd.Yaw(id) - previous, 90.0f * kDt + 1e-3f);
        previous = crowd.Yaw(id);
    }
    EXPECT_GT(previous, 30.0f);
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_NEAR(crowd.Yaw(id), 90.0f, 2.0f);
    // Forward is local +Z. At yaw 90 it must point along +X, which also catches a rotation of the
    // wrong sign.
    const glm::vec3 forward = crowd.Rotation(id) * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.x, 1.0f, 0.01f);
}

TEST(NavCrowd, WarpMovesAtOnceAndClearsThePath) {
    NavCrowd crowd(WalledGround());
    const NavAgentId id = crowd.AddAgent({0.0f, 0.0f, -10.0f});
    crowd.SetDestination(id, {0.0f, 0.0f, 10.0f});
    crowd.Update(kDt);
    ASSERT_TRUE(crowd.Warp(id, {12.0f, 3.0f, 12.0f}));
    EXPECT_LT(glm::distance(crowd.Position(id), glm::vec3(12.0f, 0.0f, 12.0f)), 0.2f);
    EXPECT_FALSE(crowd.HasDestination(id));
    // A path left over from before the warp would carry the agent away during this second.
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::distance(crowd.Position(id), glm::vec3(12.0f, 0.0f, 12.0f)), 0.2f);
    // A refused warp returns false and leaves the agent in the crowd.
    EXPECT_FALSE(crowd.Warp(id, {500.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(crowd.HasAgent(id));
}

// Two agents walking head-on past each other at every avoidance care: the far bands steer
// coarser, but no band lets them walk through each other or keeps them from their goals.
TEST(NavCrowd, AvoidanceCareFollowsTheFocusAndAgentsStillPass) {
    NavMeshBuilder builder(navtest::SmallTiles());
    builder.SetTerrain(navtest::Grid(40.0f, navtest::Flat));
    auto mesh = Bake(builder);
    const struct {
        glm::vec3 focus;
        int band;
    } cases[] = {{{0, 0, 0}, 0}, {{80, 0, 0}, 1}, {{0, 0, 300}, 2}};
    // Agent a starts 12, 92 and about 300 m from the three focus points, which gives bands 0, 1
    // and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        NavCrowd crowd(mesh);
        crowd.SetAvoidanceFocus(c.focus);
        const NavAgentId a = crowd.AddAgent({-12.0f, 0.0f, 0.0f}, {.radius = 0.5f});
        // The 0.1 m offset keeps the meeting from being perfectly symmetrical.
        const NavAgentId b = crowd.AddAgent({12.0f, 0.0f, 0.1f}, {.radius = 0.5f});
        EXPECT_EQ(crowd.AvoidanceBand(a), c.band);
        crowd.SetDestination(a, {12.0f, 0.0f, 0.0f});
        crowd.SetDestination(b, {-12.0f, 0.0f, 0.0f});
        float closest = 1e9f;
        for (float t = 0.0f; t < 30.0f && !(crowd.ReachedDestination(a) && crowd.ReachedDestination(b)); t += kDt) {
            crowd.Update(kDt);
            closest = std::min(closest, glm::distance(crowd.Position(a), crowd.Position(b)));
        }
        EXPECT_TRUE(crowd.ReachedDestination(a));
        EXPECT_TRUE(crowd.ReachedDestination(b));
        // The radii add up to 1.0 m, so some overlap is tolerated, but passing straight through
        // would bring the centres much closer than 0.6 m.
        EXPECT_GT(closest, 0.6f);
    }
    // A moved focus re-bands agents already placed; warping re-bands at the new place.
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(crowd.AvoidanceBand(id), 0);
    // No Update runs from here on, so the band has to follow a moved focus or a warp immediately.
    crowd.SetAvoidanceFocus({0, 0, 300});
    EXPECT_EQ(crowd.AvoidanceBand(id), 2);
    crowd.SetAvoidanceFocus({0, 0, 50});
    EXPECT_EQ(crowd.AvoidanceBand(id), 1);
    // Now 32 m from the focus instead of 50, which is near enough for band 0.
    ASSERT_TRUE(crowd.Warp(id, {0.0f, 0.0f, 18.0f}));
    EXPECT_EQ(crowd.AvoidanceBand(id), 0);
    EXPECT_EQ(crowd.AvoidanceBand(kNoNavAgent), -1);
}

TEST(NavCrowd, NoMeshOrNoGroundIsRefusedWithoutCrashing) {
    NavCrowd empty(nullptr);
    EXPECT_EQ(empty.AddAgent({0.0f, 0.0f, 0.0f}), kNoNavAgent);
    // With no mesh, stepping must still be harmless.
    empty.Update(kDt);
    EXPECT_FALSE(empty.SetDestination(kNoNavAgent, {1.0f, 0.0f, 0.0f}));

    NavCrowd crowd(WalledGround());
    // Ground lies below, but 500 m down is out of reach, unlike the 10 m drop in the slope test.
    EXPECT_EQ(crowd.AddAgent({0.0f, 500.0f, 0.0f}), kNoNavAgent);
    EXPECT_EQ(crowd.agentCount(), 0);
    // An unknown id reads as the origin, so a caller cannot tell it from an agent standing there;
    // HasAgent can.
    EXPECT_EQ(crowd.Position(12345), glm::vec3(0.0f));
}

}  // namespace

namespace {

// A crowd that has no room left says so as an error and places nothing; room comes back.
TEST(NavCrowd, AFullCrowdIsALoggedError) {
    LogCapture logs;
    // The second argument is the most agents the crowd can hold.
    NavCrowd crowd(WalledGround(), 2);
    const NavAgentId a = crowd.AddAgent({-5.0f, 0.0f, -10.0f});
    ASSERT_NE(a, kNoNavAgent);
    ASSERT_NE(crowd.AddAgent({5.0f, 0.0f, -10.0f}), kNoNavAgent);
    EXPECT_EQ(crowd.AddAgent({0.0f, 0.0f, -12.0f}), kNoNavAgent);
    EXPECT_EQ(logs.Count("nav crowd: full (2 agents)"), 1u);
    crowd.RemoveAgent(a);
    // The same spot that was refused above, so only the freed place can explain the different
    // result.
    EXPECT_NE(crowd.AddAgent({0.0f, 0.0f, -12.0f}), kNoNavAgent);
    // Still one error in total: removing an agent and refilling its place logged none.
    EXPECT_EQ(logs.ErrorCount(), 1u);
}

}  // namespace
