#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CharacterMotor.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainData.h"

namespace platform {
namespace {

constexpr float kDt = 0.02f;

struct MoverFixture : ::testing::Test {
    PhysicsWorld world;

    BodyHandle Box(glm::vec3 center, glm::vec3 size, uint64_t id = 0, glm::quat rot = {1, 0, 0, 0}) {
        BodyDesc d;
        d.shape = CollisionShape::Box(size);
        d.position = center;
        d.rotation = rot;
        d.userId = id;
        return world.CreateBody(d);
    }
    void Ground() { Box({0, -0.5f, 0}, {100, 1, 100}, 1); }

    std::unique_ptr<CharacterMover> Mover(glm::vec3 pos) {
        CharacterMoverDesc d;
        d.position = pos;
        d.radius = 0.4f;
        d.height = 1.8f;
        d.center = {0, 0.9f, 0};  // position is the feet
        d.userId = 50;
        d.layer = 8;
        return std::make_unique<CharacterMover>(world, d);
    }

    // Walks with a horizontal velocity and simple gravity for n frames.
    static void Walk(CharacterMover& m, glm::vec3 horizontal, int frames) {
        float vy = 0.0f;
        for (int i = 0; i < frames; ++i) {
            vy = m.IsGrounded() ? -1.0f : vy - 20.0f * kDt;
            m.Move((horizontal + glm::vec3(0, vy, 0)) * kDt, kDt);
        }
    }
};

TEST_F(MoverFixture, FallsOntoTerrainAndStandsAtItsHeight) {
    // A tilted plane (every triangle coplanar) and a flat patch, both walkable.
    struct Case {
        float slopeX, slopeZ;
    } cases[] = {{0.0f, 0.0f}, {0.2f, 0.1f}, {-0.3f, 0.25f}};
    for (const auto& c : cases) {
        PhysicsWorld w;
        const int n = 65;
        const float size = 128.0f;
        std::vector<float> h(n * n);
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col)
                h[r * n + col] = 40.0f + c.slopeX * col * 2.0f + c.slopeZ * r * 2.0f;
        auto terrain = std::make_shared<TerrainData>(n, n, size, size, h);
        BodyDesc d;
        d.shape = CollisionShape::Terrain(terrain);
        d.position = {-64.0f, -20.0f, -64.0f};
        d.layer = 11;
        ASSERT_TRUE(w.CreateBody(d));

        CharacterMoverDesc md;
        md.position = {3.3f, 60.0f, -7.1f};
        md.center = {0, 1.0f, 0};
        CharacterMover m(w, md);
        Walk(m, {0, 0, 0}, 200);
        ASSERT_TRUE(m.IsGrounded());
        const glm::vec3 p = m.Position();
        const float ground = -20.0f + terrain->SampleHeight(p.x + 64.0f, p.z + 64.0f);
        const float cosTilt = terrain->SampleNormal(p.x + 64.0f, p.z + 64.0f).y;
        // A sphere resting on a plane: its centre is (radius + gap) / cos(tilt) above the plane.
        // Feet at centre - 1; the lower sphere's centre at centre - 0.5 (height 2, radius 0.5).
        const float sphereCenterY = p.y + 0.5f;
        EXPECT_NEAR(sphereCenterY, ground + (0.5f + md.skinWidth) / cosTilt, 0.005f) << c.slopeX;
        EXPECT_NEAR(p.x, 3.3f, 0.05f);  // standing still does not creep down the slope
        EXPECT_NEAR(p.z, -7.1f, 0.05f);
        EXPECT_LT(glm::length(m.Velocity()), 1.5f);
    }
}

TEST_F(MoverFixture, WalksOverHillsWithoutSinkingOrLosingTheGround) {
    const int n = 129;
    const float size = 256.0f;
    std::vector<float> h(n * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float x = c * 2.0f, z = r * 2.0f;
            h[r * n + c] = 10.0f + 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.3f * std::sin(x * 0.9f + z);
        }
    auto terrain = std::make_shared<TerrainData>(n, n, size, size, h);
    BodyDesc d;
    d.shape = CollisionShape::Terrain(terrain);
    world.CreateBody(d);

    for (int k = 0; k < 4; ++k) {
        CharacterMoverDesc md;
        md.position = {60.0f + 40.0f * k, 30.0f, 128.0f};
        md.center = {0, 1, 0};
        CharacterMover mover(world, md);
        CharacterMotor motor(mover);
        motor.boostMults = 1.4f;
        int grounded = 0, frames = 0;
        for (int i = 0; i < 600; ++i) {
            const float a = 0.004f * i + k;
            motor.inputMoveDirection = {std::sin(a), 0, std::cos(a)};
            motor.Update(kDt);
            const glm::vec3 p = mover.Position();
            if (i < 100) continue;  // falling in
            ++frames;
            grounded += motor.IsGrounded();
            ASSERT_GT(p.y, terrain->SampleHeight(p.x, p.z) - 0.01f) << "frame " << i;
        }
        EXPECT_GT(grounded, frames * 95 / 100) << k;
        EXPECT_GT(glm::length(mover.Position() - md.position), 20.0f);
    }
}

TEST_F(MoverFixture, SlidesAlongAWall) {
    Ground();
    Box({2.5f, 1, 0}, {1, 2, 40}, 2);  // wall face at x = 2
    auto m = Mover({0, 0, 0});
    Walk(*m, {0, 0, 0}, 10);
    Walk(*m, {3, 0, 3}, 100);  // diagonally into the wall for 2 s
    const glm::vec3 p = m->Position();
    EXPECT_LE(p.x, 2.0f - 0.4f + 1e-3f);
    EXPECT_GT(p.x, 2.0f - 0.4f - 0.15f);
    EXPECT_GT(p.z, 5.0f);  // most of the 6 m along z survive the slide
    EXPECT_TRUE(m->Flags() & kCollidedSides);
    EXPECT_TRUE(m->IsGrounded());
    EXPECT_NEAR(m->Velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(m->Velocity().z, 3.0f, 0.2f);
    const glm::vec3 rest = m->Position();
    m->Move({0, 0, 0}, kDt);  // standing still stays on the ground
    EXPECT_TRUE(m->IsGrounded());
    EXPECT_LT(glm::length(m->Position() - rest), 1e-5f);
}

TEST_F(MoverFixture, ClimbsStepsWithinTheStepOffsetOnly) {
    Ground();
    Box({0, 0.1f, 3}, {2, 0.2f, 2}, 2);   // 0.2 m step, within the 0.3 m offset
    Box({6, 0.3f, 3}, {2, 0.6f, 2}, 3);   // 0.6 m ledge, too high
    auto low = Mover({0, 0, 0});
    auto high = Mover({6, 0, 0});
    Walk(*low, {0, 0, 0}, 10);
    Walk(*high, {0, 0, 0}, 10);
    Walk(*low, {0, 0, 2}, 60);
    Walk(*high, {0, 0, 2}, 60);
    EXPECT_GT(low->Position().z, 2.3f);
    EXPECT_NEAR(low->Position().y, 0.2f + low->Desc().skinWidth, 0.02f);
    EXPECT_TRUE(low->IsGrounded());
    EXPECT_LT(high->Position().z, 2.0f - 0.4f + 1e-3f);
    EXPECT_NEAR(high->Position().y, high->Desc().skinWidth, 0.02f);
}

TEST_F(MoverFixture, WalksUpGentleRampsButNotSteepOnes) {
    Ground();
    // Ramps rising toward +z, their foot at z = 2.
    auto ramp = [&](float x, float degrees) {
        const float a = glm::radians(degrees);
        const glm::quat rot = glm::angleAxis(-a, glm::vec3(1, 0, 0));
        const float len = 10.0f;
        // Centre so that the lower top edge sits on the ground at z = 2.
        const glm::vec3 center = glm::vec3(x, 0, 2) + rot * glm::vec3(0, -0.5f, len * 0.5f);
        Box(center, {3, 1, len}, 0, rot);
    };
    ramp(0, 20);
    ramp(8, 60);
    auto gentle = Mover({0, 0, 0});
    auto steep = Mover({8, 0, 0});
    Walk(*gentle, {0, 0, 0}, 10);
    Walk(*steep, {0, 0, 0}, 10);
    Walk(*gentle, {0, 0, 3}, 100);
    Walk(*steep, {0, 0, 3}, 100);
    EXPECT_GT(gentle->Position().y, 1.0f);
    EXPECT_TRUE(gentle->IsGrounded());
    EXPECT_LT(steep->Position().y, 0.35f);
    EXPECT_LT(steep->Position().z, 2.2f);
}

TEST_F(MoverFixture, JumpHitsCeilingAndFallsBack) {
    Ground();
    Box({0, 3.0f, 0}, {4, 0.2f, 4}, 2);  // ceiling underside at 2.9
    auto m = Mover({0, 0, 0});
    Walk(*m, {0, 0, 0}, 10);
    const uint32_t flags = m->Move({0, 2.0f, 0}, kDt);
    EXPECT_TRUE(flags & kCollidedAbove);
    EXPECT_NEAR(m->Position().y + 1.8f, 2.9f - m->Desc().skinWidth, 0.01f);
    Walk(*m, {0, 0, 0}, 60);
    EXPECT_TRUE(m->IsGrounded());
}

TEST_F(MoverFixture, PassesThroughTriggersAndReportsThem) {
    Ground();
    BodyDesc zone;
    zone.shape = CollisionShape::Box({2, 2, 2});
    zone.position = {0, 1, 4};
    zone.isTrigger = true;
    zone.userId = 77;
    world.CreateBody(zone);
    auto m = Mover({0, 0, 0});
    int enters = 0;
    for (int i = 0; i < 100; ++i) {
        Walk(*m, {0, 0, 4}, 1);
        world.Step(kDt);
        for (const auto& e : world.Events())
            if (e.kind == ContactKind::TriggerEnter && e.selfId == 50 && e.otherId == 77) ++enters;
            else EXPECT_NE(e.kind, ContactKind::CollisionEnter);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_GT(m->Position().z, 7.0f);  // not stopped by the zone
    EXPECT_EQ(world.GetPose(m->Body()).position, m->Position());
    // Rays see the character's capsule on its layer.
    auto hit = world.Raycast(m->Position() + glm::vec3(0, 0.9f, -5), {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 50u);
}

TEST_F(MoverFixture, IsBlockedByLayersItCollidesWithOnly) {
    Ground();
    BodyDesc wall;
    wall.shape = CollisionShape::Box({4, 3, 0.5f});
    wall.position = {0, 1.5f, 3};
    wall.layer = 10;
    world.CreateBody(wall);
    world.SetLayerCollision(8, 10, false);
    auto m = Mover({0, 0, 0});
    Walk(*m, {0, 0, 3}, 100);
    EXPECT_GT(m->Position().z, 5.0f);
}

// A frozen world (time scale near zero) gives steps of nanoseconds: the small settling moves the
// mover makes then must not turn into speed that the motor keeps once time runs again.
TEST_F(MoverFixture, MotorDoesNotGainSpeedFromSettlingInTinySteps) {
    const int n = 65;
    std::vector<float> h(n * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) h[r * n + c] = 0.35f * static_cast<float>(c);  // a 19 degree slope
    BodyDesc d;
    d.shape = CollisionShape::Terrain(std::make_shared<TerrainData>(n, n, 64.0f, 64.0f, h));
    world.CreateBody(d);
    CharacterMoverDesc md;
    md.position = {32.0f, 12.0f, 32.0f};
    md.center = {0, 1, 0};
    CharacterMover mover(world, md);
    CharacterMotor motor(mover);
    for (int i = 0; i < 200; ++i) motor.Update(kDt);  // stands on the slope
    ASSERT_TRUE(motor.IsGrounded());

    // Something moved into the capsule (a spawn, a teleport): the mover pushes itself out.
    Box(mover.Position() + glm::vec3(0.3f, 1.0f, 0.0f), {0.4f, 0.4f, 0.4f}, 7);
    const float frozen = (1.0f / 60.0f) * 1e-7f;
    for (int i = 0; i < 300; ++i) motor.Update(frozen);
    const glm::vec3 before = mover.Position();
    for (int i = 0; i < 30; ++i) motor.Update(1.0f / 60.0f);
    const glm::vec3 v = motor.Velocity();
    EXPECT_LT(glm::length(glm::vec3(v.x, 0, v.z)), 6.0f) << "no more than walking speed";
    EXPECT_LT(glm::distance(before, mover.Position()), 4.0f);
}

TEST_F(MoverFixture, MotorWalksAtItsSpeedsAndJumps) {
    Ground();
    auto mover = Mover({0, 0, 0});
    CharacterMotor motor(*mover);
    motor.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing +x
    for (int i = 0; i < 20; ++i) motor.Update(kDt);
    ASSERT_TRUE(motor.IsGrounded());

    struct Case {
        glm::vec3 input;
        float boost;
        float speed;
    } cases[] = {
        {{1, 0, 0}, 1.0f, 6.0f},    // forward
        {{-1, 0, 0}, 1.0f, 4.0f},   // backwards
        {{0, 0, 1}, 1.0f, 5.0f},    // sideways
        {{1, 0, 0}, 1.4f, 8.4f},    // sprint
        {{0.5f, 0, 0}, 1.0f, 3.0f}, // half input
    };
    for (const auto& c : cases) {
        motor.inputMoveDirection = c.input;
        motor.boostMults = c.boost;
        for (int i = 0; i < 60; ++i) motor.Update(kDt);
        EXPECT_NEAR(glm::length(glm::vec3(motor.Velocity().x, 0, motor.Velocity().z)), c.speed, 0.05f) << c.speed;
        EXPECT_TRUE(motor.IsGrounded());
    }
    // Accelerations: from rest the speed grows by maxGroundAcceleration * dt per frame.
    motor.inputMoveDirection = {0, 0, 0};
    motor.boostMults = 1.0f;
    for (int i = 0; i < 60; ++i) motor.Update(kDt);
    EXPECT_NEAR(glm::length(motor.Velocity()), 0.0f, 0.05f);
    motor.inputMoveDirection = {1, 0, 0};
    motor.Update(kDt);
    EXPECT_NEAR(motor.Velocity().x, 30.0f * kDt, 0.02f);
    motor.inputMoveDirection = {0, 0, 0};
    for (int i = 0; i < 30; ++i) motor.Update(kDt);

    // Jump: the peak is at jumpHeight, then the motor lands again.
    const float start = mover->Position().y;
    float peak = start;
    motor.inputJump = true;
    bool left = false;
    for (int i = 0; i < 100; ++i) {
        motor.Update(kDt);
        peak = std::max(peak, mover->Position().y);
        left = left || !motor.IsGrounded();
    }
    EXPECT_TRUE(left);
    EXPECT_NEAR(peak - start, motor.jumpHeight, 0.1f);
    EXPECT_TRUE(motor.IsGrounded());
}

}  // namespace
}  // namespace platform
