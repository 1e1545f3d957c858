/*
 * Builds small physics worlds in code and checks how bodies move, collide, raise events and answer
 * rays. A test fills in body descriptions through two shape helpers, hands them to its own
 * PhysicsWorld for handles, advances with Step, then reads poses, velocities or events back
 * through those handles. User ids tie results to bodies, since events and ray hits carry ids.
 * Events are read right after the Step that raised them, before the next one. Expected numbers are
 * worked out by hand from the inputs, with tolerances where the solver may drift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Size is the full edge length, not half of it: a box at z 10 with depth 1 has its near face at
// 9.5, which the ray tests count on. Static by default, unlike Ball.
BodyDesc Box(glm::vec3 pos, glm::vec3 size, BodyType type = BodyType::Static, uint64_t id = 0, int layer = 0) {
    BodyDesc d;
    d.shape = CollisionShape::Box(size);
    d.type = type;
    d.position = pos;
    d.userId = id;
    d.layer = layer;
    return d;
}

// Dynamic by default, so a ball falls unless the test turns gravity off. There is no layer
// argument; tests that need one set it on the returned description.
BodyDesc Ball(glm::vec3 pos, float r, BodyType type = BodyType::Dynamic, uint64_t id = 0) {
    BodyDesc d;
    d.shape = CollisionShape::Sphere(r);
    d.type = type;
    d.position = pos;
    d.userId = id;
    return d;
}

// Counts one direction of a pair: (1, 2) and (2, 1) are separate events, one for each side that
// hears of the contact. Callers sum over steps, which works because the list does not carry events
// over from earlier steps.
int CountEvents(const PhysicsWorld& w, ContactKind kind, uint64_t self, uint64_t other) {
    int n = 0;
    for (const auto& e : w.Events())
        if (e.kind == kind && e.selfId == self && e.otherId == other) ++n;
    return n;
}

TEST(PhysicsWorld, OneStepIsExactlyOneStepOfDt) {
    PhysicsWorld w;
    // Gravity and both drags are off so that velocity alone moves the ball: 790 m/s for 0.02 s is
    // 15.8 m. A world that split dt or kept a remainder for later would land elsewhere.
    BodyDesc d = Ball({0, 0, 0}, 0.01f, BodyType::Dynamic, 1);
    d.useGravity = false;
    d.drag = 0.0f;
    d.angularDrag = 0.0f;
    const BodyHandle b = w.CreateBody(d);
    w.SetVelocity(b, {0, 0, 790});
    w.Step(0.02f);
    EXPECT_NEAR(w.GetPose(b).position.z, 15.8f, 1e-4f);
    EXPECT_NEAR(w.Velocity(b).z, 790.0f, 1e-3f);
    // A different dt is honoured as is, still in one step.
    w.Step(0.005f);
    // 790 m/s for 0.005 s adds 3.95 m.
    EXPECT_NEAR(w.GetPose(b).position.z, 15.8f + 3.95f, 1e-3f);
}

// One NaN or infinite component is enough to make the whole vector fail.
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A spent case: 10 g, a capsule 6 mm thick, thrown over the ground at slow motion and at full speed.
TEST(PhysicsWorld, ATinyCaseSpunHardStaysFiniteAndABlownBodyIsPutBackWithOneError) {
    for (float dt : {0.02f * 0.3f, 0.02f}) {
        SCOPED_TRACE(dt);
        // Made anew for each dt, so the error counts below start from zero in both rounds.
        LogCapture logs;
        PhysicsWorld w;
        w.CreateBody(Box({0, -0.5f, 0}, {50, 1, 50}));
        BodyDesc d;
        d.shape = CollisionShape::Capsule(0.006f, 0.05f, 2);
        d.type = BodyType::Dynamic;
        d.mass = 0.01f;
        d.position = {0, 0.3f, 0};
        d.userId = 7;
        const BodyHandle spun = w.CreateBody(d);
        // A spin asked as a change of angular velocity is that spin, however light the case.
        w.AddTorque(spun, {25, 0, 0}, ForceMode::VelocityChange);
        w.Step(dt);
        // A spin divided by the capsule's tiny inertia would come out far larger than 25 rad/s, so
        // this tells the mass-free path from the others.
        EXPECT_NEAR(glm::length(w.AngularVelocity(spun)), 25.f, 0.5f);
        // A torque no case could take: the step that overflows leaves the case where it was, at rest.
        d.position = {1, 0.3f, 0};
        d.userId = 8;
        const BodyHandle blown = w.CreateBody(d);
        w.AddForce(blown, {0.1f, 0.5f, 0});
        w.Step(dt);
        // Taken after a normal step, so the body has already left its spawn point. Being put back
        // must mean the pose before the failing step, not the one it was created with.
        const glm::vec3 before = w.GetPose(blown).position;
        // Each component is still a finite float, just under the limit of about 3.4e38. The
        // overflow comes later, when the step works with it.
        w.AddTorque(blown, {3e38f, -3e38f, 3e38f});
        w.Step(dt);
        // One error for both bodies together: the blown one is reported once and the spun one not
        // at all.
        EXPECT_EQ(logs.ErrorCount(), 1u);
        EXPECT_TRUE(logs.Contains("user id 8"));
        EXPECT_NEAR(glm::distance(w.GetPose(blown).position, before), 0.f, 1e-4f);
        // Keeps stepping to show that no bad value stayed behind in the blown body or spread to
        // its neighbour or the ground.
        for (int i = 0; i < 60; ++i) {
            w.Step(dt);
            for (BodyHandle b : {spun, blown}) {
                ASSERT_TRUE(Finite(w.GetPose(b).position)) << i;
                ASSERT_TRUE(std::isfinite(w.GetPose(b).rotation.w)) << i;
            }
        }
        EXPECT_EQ(logs.ErrorCount(), 1u) << "the rest of the fall is sound";
        EXPECT_LT(w.GetPose(blown).position.y, 0.3f) << "it still falls";
    }
}

TEST(PhysicsWorld, GravityDefaultsAndPerBodySwitch) {
    PhysicsWorld w;
    EXPECT_EQ(w.Gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    const BodyHandle falls = w.CreateBody(Ball({0, 10, 0}, 0.5f));
    BodyDesc floating = Ball({5, 10, 0}, 0.5f);
    floating.useGravity = false;
    const BodyHandle floats = w.CreateBody(floating);
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    // Ten steps of 0.02 s make 0.2 s of fall, about -1.96 m/s.
    EXPECT_NEAR(w.Velocity(falls).y, -9.81f * 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(w.GetPose(floats).position.y, 10.0f);
    // Switching gravity on has to reach a body that has hung motionless so far, and show in its
    // velocity after a single step.
    w.SetUseGravity(floats, true);
    w.Step(0.02f);
    EXPECT_LT(w.Velocity(floats).y, 0.0f);
}

TEST(PhysicsWorld, DragScalesVelocityPerStep) {
    PhysicsWorld w;
    BodyDesc d = Ball({0, 0, 0}, 0.5f);
    d.useGravity = false;
    d.drag = 2.0f;
    const BodyHandle b = w.CreateBody(d);
    w.SetVelocity(b, {10, 0, 0});
    w.Step(0.02f);
    // Drag divides the velocity by 1 + drag * dt: 10 / 1.04 is about 9.615. Multiplying by 1 -
    // drag * dt would give 9.6, which the tolerance is tight enough to reject.
    EXPECT_NEAR(w.Velocity(b).x, 10.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
    w.Step(0.01f);  // a new dt is picked up
    // The second step divides again, by 1 + 2 * 0.01, giving about 9.427.
    EXPECT_NEAR(w.Velocity(b).x, 10.0f / 1.04f / 1.02f, 1e-3f);
}

TEST(PhysicsWorld, ForceModes) {
    // Force and Acceleration are scaled by dt, Force and Impulse are divided by mass. That gives
    // 0.2, 0.4, 2 and 4 m/s in the order of the table.
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // after one step of 0.1 s, mass 2, input 4 along x
    } cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * 0.1f},
        {ForceMode::Acceleration, 4.0f * 0.1f},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        BodyDesc d = Ball({0, 0, 0}, 0.5f);
        d.mass = 2.0f;
        d.useGravity = false;
        d.angularDrag = 0.0f;
        const BodyHandle b = w.CreateBody(d);
        w.AddForce(b, {4, 0, 0}, c.mode);
        w.AddTorque(b, {0, 4, 0}, c.mode);
        w.Step(0.1f);
        EXPECT_NEAR(w.Velocity(b).x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        // Sphere inertia 2/5 m r^2 = 0.2: the mass-free modes ignore it.
        const float inertia = 0.4f * 2.0f * 0.25f;
        // Multiplying by the mass of 2 turns the expected velocity back into an impulse, which is
        // then divided by inertia. Force gives 0.2 * 2 / 0.2 = 2 rad/s and Impulse gives 2 * 2 /
        // 0.2 = 20.
        const float expectedSpin = (c.mode == ForceMode::Acceleration || c.mode == ForceMode::VelocityChange)
                                       ? c.expectedVelocity
                                       : c.expectedVelocity * 2.0f / inertia;
        EXPECT_NEAR(w.AngularVelocity(b).y, expectedSpin, 1e-3f) << static_cast<int>(c.mode);
        // Forces last one step only.
        w.Step(0.1f);
        EXPECT_NEAR(w.Velocity(b).x, c.expectedVelocity, 1e-4f);
    }
}

TEST(PhysicsWorld, FrozenRotationAndPosition) {
    PhysicsWorld w;
    BodyDesc d = Box({0, 0, 0}, {1, 1, 1}, BodyType::Dynamic);
    d.useGravity = false;
    // The flags combine. X stays free, so the push below must show in x while y and all spin stay
    // at zero.
    d.constraints = kFreezeRotation | kFreezePositionY;
    const BodyHandle b = w.CreateBody(d);
    w.AddTorque(b, {5, 5, 5}, ForceMode::Impulse);
    w.AddForce(b, {1, 1, 0}, ForceMode::VelocityChange);
    w.Step(0.02f);
    EXPECT_EQ(w.AngularVelocity(b), glm::vec3(0.0f));
    EXPECT_NEAR(w.Velocity(b).x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(w.Velocity(b).y, 0.0f);
}

TEST(PhysicsWorld, KinematicBodiesPushAndCanBeReleased) {
    PhysicsWorld w;
    BodyDesc plank = Box({0, 5, 0}, {2, 0.2f, 2}, BodyType::Kinematic, 1);
    plank.useGravity = false;  // a bridge part held in place until released
    const BodyHandle p = w.CreateBody(plank);
    // The plank's top is at 5.1 and the ball's lowest point is 5.6 - 0.5 = 5.1, so the ball starts
    // just touching it.
    const BodyHandle ball = w.CreateBody(Ball({0, 5.6f, 0}, 0.5f, BodyType::Dynamic, 2));
    for (int i = 0; i < 50; ++i) {
        const Pose pose = w.GetPose(p);
        // The target is built from the current pose, so every step asks for 0.02 m in 0.02 s. The
        // body's velocity follows from that move and is what it keeps on release.
        w.MoveKinematic(p, pose.position + glm::vec3(0, 0.02f, 0), pose.rotation);  // rising 1 m/s
        w.Step(0.02f);
    }
    EXPECT_NEAR(w.Velocity(p).y, 1.0f, 1e-3f);
    EXPECT_NEAR(w.GetPose(p).position.y, 6.0f, 1e-4f);
    // Resting on the risen plank the centre would be at 6.1 + 0.5 = 6.6; the limit leaves room for
    // slight sinking.
    EXPECT_GT(w.GetPose(ball).position.y, 6.4f);  // carried up, not passed through
    // Released: dynamic with gravity, it keeps its 1 m/s upward and then falls.
    w.SetType(p, BodyType::Dynamic);
    // Needed besides the change of type, because the plank was created with gravity off.
    w.SetUseGravity(p, true);
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    // One second of gravity on top of the 1 m/s it was released with: about -8.81 m/s.
    EXPECT_NEAR(w.Velocity(p).y, 1.0f - 9.81f, 0.3f);
    EXPECT_EQ(w.Type(p), BodyType::Dynamic);
}

TEST(PhysicsWorld, HandlesOfDestroyedBodiesStayInvalid) {
    PhysicsWorld w;
    const BodyHandle a = w.CreateBody(Box({0, 0, 0}, {1, 1, 1}, BodyType::Static, 7));
    ASSERT_TRUE(a);
    w.DestroyBody(a);
    // Created straight after the destroy, so that a world which reuses storage would be caught if
    // the old handle came to name the new body.
    const BodyHandle b = w.CreateBody(Box({0, 0, 0}, {1, 1, 1}, BodyType::Static, 8));
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_TRUE(w.IsValid(b));
    EXPECT_NE(a, b);
    // A dead handle reads as user id 0, neither its former 7 nor the new body's 8.
    EXPECT_EQ(w.UserId(a), 0u);
    EXPECT_EQ(w.BodyCount(), 1u);
    w.DestroyBody(a);  // harmless
    EXPECT_EQ(w.BodyCount(), 1u);
}

TEST(PhysicsWorld, BadDescriptionsAreRefused) {
    PhysicsWorld w;
    BodyDesc noShape;
    BodyDesc badLayer = Box({0, 0, 0}, {1, 1, 1});
    // Layers are bits of a 32-bit mask, so 31 is the highest and 32 the first one out of range.
    badLayer.layer = 32;
    BodyDesc massless = Ball({0, 0, 0}, 1.0f);
    massless.mass = 0.0f;
    BodyDesc flat = Box({0, 0, 0}, {1, 0, 1});
    BodyDesc badMesh;
    // Two vertices but an index of 2, which points past the end of the list.
    badMesh.shape = CollisionShape::Mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    // A refusal shows as a handle that tests false. The body count below proves that nothing was
    // half added either.
    for (const BodyDesc* d : {&noShape, &badLayer, &massless, &flat, &badMesh}) EXPECT_FALSE(w.CreateBody(*d));
    EXPECT_EQ(w.BodyCount(), 0u);
}

TEST(PhysicsWorld, RaycastNearestIgnoresTriggersAndMaskedLayers) {
    PhysicsWorld w;
    BodyDesc trigger = Box({0, 0, 3}, {2, 2, 0.5f}, BodyType::Static, 1);
    trigger.isTrigger = true;
    w.CreateBody(trigger);
    w.CreateBody(Box({0, 0, 5}, {2, 2, 0.5f}, BodyType::Static, 2, kIgnoreRaycastLayer));
    w.CreateBody(Box({0, 0, 10}, {2, 2, 1}, BodyType::Static, 3));
    w.CreateBody(Box({0, 0, 20}, {2, 2, 1}, BodyType::Static, 4));

    // The near faces lie at 2.75 (trigger), 4.75 (ignored layer), 9.5 and 19.5. The direction has
    // length 2, yet the distance comes back in world units, not in multiples of that vector.
    auto hit = w.Raycast({0, 0, 0}, {0, 0, 2}, 100.0f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 3u);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(w.UserId(hit->body), 3u);

    // The full mask brings back the box on the ignored layer, but the trigger in front of it is
    // still skipped: triggers are left out whatever the mask.
    hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 2u);
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 9.0f));  // too short
    // A zero direction gives no hit rather than an error.
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
}

TEST(PhysicsWorld, RaycastAllHitsEveryColliderAlongTheRay) {
    PhysicsWorld w;
    // Near faces at 4.5, 7.5, 10.5, 13.5 and 16.5, so the 11 m ray at the end of the test reaches
    // exactly three.
    for (int i = 0; i < 5; ++i) w.CreateBody(Box({0, 0, 5.0f + 3.0f * i}, {1, 1, 1}, BodyType::Static, 100 + i));
    // An animal: a body and zones of one compound, overlapping each other.
    std::vector<CollisionShape::Child> zones;
    // The last value is the zone's own user id. A hit on a zone reports that as userId, the whole
    // animal's 300 as bodyUserId, and the zone's place in this list as childIndex.
    zones.push_back({CollisionShape::Box({1, 1, 2}), {0, 0, 0}, {1, 0, 0, 0}, 200});
    zones.push_back({CollisionShape::Sphere(0.3f), {0, 0, 1.0f}, {1, 0, 0, 0}, 201});
    zones.push_back({CollisionShape::Capsule(0.2f, 1.0f, 2), {0, 0, -0.5f}, {1, 0, 0, 0}, 202});
    BodyDesc animal;
    animal.shape = CollisionShape::Compound(zones);
    animal.type = BodyType::Kinematic;
    animal.position = {0, 0, 30};
    animal.userId = 300;
    animal.layer = 9;
    w.CreateBody(animal);
    // Two plain bodies overlapping each other.
    w.CreateBody(Box({0, 0, 40}, {1, 1, 1}, BodyType::Static, 400));
    w.CreateBody(Ball({0, 0, 40.2f}, 0.4f, BodyType::Static, 401));

    auto hits = w.RaycastAll({0, 0, 0}, {0, 0, 1}, 1000.0f);
    // A multiset, so a collider reported twice fails the comparison instead of being merged away.
    std::multiset<uint64_t> ids;
    for (const auto& h : hits) {
        ids.insert(h.userId);
        EXPECT_NEAR(h.point.z, h.distance, 1e-3f);
        if (h.userId >= 200 && h.userId <= 202) {
            EXPECT_EQ(h.bodyUserId, 300u);
            EXPECT_EQ(h.childIndex, static_cast<int>(h.userId - 200));
        }
    }
    EXPECT_EQ(ids, (std::multiset<uint64_t>{100, 101, 102, 103, 104, 200, 201, 202, 400, 401}));
    // Beyond the range nothing is reported.
    EXPECT_EQ(w.RaycastAll({0, 0, 0}, {0, 0, 1}, 11.0f).size(), 3u);
}

TEST(PhysicsWorld, RaycastMaskSelectsLayers) {
    PhysicsWorld w;
    // One box per layer, 1 m apart and 0.5 m deep so none overlap, with the layer number as user
    // id. The farthest, at z 33, is well inside the 100 m ray.
    for (int layer = 0; layer < kLayerCount; ++layer)
        w.CreateBody(Box({0, 0, 2.0f + layer}, {1, 1, 0.5f}, BodyType::Static, layer, layer));
    auto layersHit = [&](uint32_t mask) {
        std::set<int> layers;
        for (const auto& h : w.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, mask)) layers.insert(static_cast<int>(h.userId));
        return layers;
    };
    std::set<int> expected;
    for (int l = 0; l < kLayerCount; ++l)
        if (l != 2 && l != 4 && l != 26 && l != 27 && l != 29) expected.insert(l);
    // The low byte eb has bits 2 and 4 clear, the high byte d3 has bits 26, 27 and 29 clear; these
    // are the layers skipped above.
    EXPECT_EQ(layersHit(0xd3ffffebu), expected);

    std::set<int> allButIgnore;
    for (int l = 0; l < kLayerCount; ++l)
        if (l != kIgnoreRaycastLayer) allButIgnore.insert(l);
    EXPECT_EQ(layersHit(kDefaultRaycastMask), allButIgnore);
    EXPECT_EQ(layersHit(1u << 31), std::set<int>{31});
    EXPECT_TRUE(layersHit(0).empty());
}

TEST(PhysicsWorld, QueriesSeeTeleportedBodiesBeforeTheNextStep) {
    PhysicsWorld w;
    const BodyHandle b = w.CreateBody(Box({0, 0, 50}, {1, 1, 1}, BodyType::Static, 5));
    // No Step in this whole test: moving, disabling and enabling must reach the ray queries at
    // once.
    w.SetPose(b, {0, 0, 10}, {1, 0, 0, 0});
    auto hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    w.SetEnabled(b, false);
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    w.SetEnabled(b, true);
    EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
}

TEST(PhysicsWorld, TriggerEntersOnceAndAgainOnlyAfterLeaving) {
    PhysicsWorld w;
    BodyDesc zone = Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, 1);
    zone.isTrigger = true;
    w.CreateBody(zone);
    BodyDesc mover = Ball({-5, 0, 0}, 0.25f, BodyType::Kinematic, 2);
    const BodyHandle m = w.CreateBody(mover);

    std::vector<int> enters;  // step index of each enter
    auto run = [&](float fromX, float toX, int steps, int offset) {
        // Both ends are included, so a run makes steps + 1 steps, and a run that begins where the
        // last one ended starts with a step without movement. That must not count as a new enter.
        for (int i = 0; i <= steps; ++i) {
            w.MoveKinematic(m, {fromX + (toX - fromX) * i / steps, 0, 0}, {1, 0, 0, 0});
            w.Step(0.02f);
            const int a = CountEvents(w, ContactKind::TriggerEnter, 1, 2);
            const int b = CountEvents(w, ContactKind::TriggerEnter, 2, 1);
            EXPECT_EQ(a, b);  // both sides hear of it
            for (int k = 0; k < a; ++k) enters.push_back(offset + i);
            EXPECT_EQ(CountEvents(w, ContactKind::CollisionEnter, 1, 2), 0);
        }
    };
    // The zone's side is at x -1 and the ball's radius is 0.25, so they first touch at x -1.25,
    // well into the run.
    run(-5, 0, 50, 0);     // in, and stays inside
    ASSERT_EQ(enters.size(), 1u);
    run(0, 0.5f, 20, 100); // moving inside: nothing new
    EXPECT_EQ(enters.size(), 1u);
    run(0.5f, 6, 50, 200); // out
    EXPECT_EQ(enters.size(), 1u);
    run(6, 0, 50, 300);    // back in
    EXPECT_EQ(enters.size(), 2u);
    // The trigger never pushed the kinematic body and rays pass through it.
    EXPECT_NEAR(w.GetPose(m).position.x, 0.0f, 1e-5f);
    // Aimed down at the ball in the middle of the zone. The ray enters the trigger first, at y 1,
    // and still has to report the ball.
    auto hit = w.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 2u);
}

TEST(PhysicsWorld, StaticTriggerAndStaticColliderRaiseNothing) {
    PhysicsWorld w;
    BodyDesc zone = Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, 1);
    zone.isTrigger = true;
    w.CreateBody(zone);
    // The two overlap fully, but neither can move, and such a pair raises no event.
    w.CreateBody(Box({0, 0, 0}, {1, 1, 1}, BodyType::Static, 2));
    w.Step(0.02f);
    EXPECT_TRUE(w.Events().empty());
}

TEST(PhysicsWorld, CollisionEnterOnceWhenABallLands) {
    PhysicsWorld w;
    w.CreateBody(Box({0, -0.5f, 0}, {20, 1, 20}, BodyType::Static, 1));
    const BodyHandle ball = w.CreateBody(Ball({0, 2, 0}, 0.5f, BodyType::Dynamic, 2));
    int enters = 0, firstStep = -1;
    glm::vec3 impact{0.0f};
    for (int i = 0; i < 150; ++i) {
        w.Step(0.02f);
        for (const auto& e : w.Events()) {
            // Takes the ball's side of the contact, so normal and relative velocity are read from
            // its point of view; the ground's matching event is skipped.
            if (e.kind == ContactKind::CollisionEnter && e.selfId == 2 && e.otherId == 1) {
                ++enters;
                if (firstStep < 0) firstStep = i;
                impact = e.relativeVelocity;
                EXPECT_GT(e.normal.y, 0.9f);  // from the ground toward the ball
            }
        }
    }
    EXPECT_EQ(enters, 1);
    // Falling the 1.5 m gap takes about 0.55 s, some 27 steps. An early enter would mean the
    // contact was reported before the ball arrived.
    EXPECT_GT(firstStep, 10);
    EXPECT_LT(impact.y, -4.0f);  // it was falling at about sqrt(2 g 1.5)
    EXPECT_NEAR(w.GetPose(ball).position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, LayerMatrixIgnoresPairs) {
    PhysicsWorld w;
    w.SetLayerCollision(9, 11, false);
    // Set as (9, 11) and asked as (11, 9): the order of the two layers does not matter.
    EXPECT_FALSE(w.LayersCollide(11, 9));
    w.CreateBody(Box({0, -0.5f, 0}, {20, 1, 20}, BodyType::Static, 1, 11));
    BodyDesc passes = Ball({0, 2, 0}, 0.5f, BodyType::Dynamic, 2);
    passes.layer = 9;
    const BodyHandle through = w.CreateBody(passes);
    BodyDesc lands = Ball({3, 2, 0}, 0.5f, BodyType::Dynamic, 3);
    lands.layer = 8;
    const BodyHandle stops = w.CreateBody(lands);
    for (int i = 0; i < 100; ++i) {
        w.Step(0.02f);
        EXPECT_EQ(CountEvents(w, ContactKind::CollisionEnter, 2, 1), 0);
    }
    // Two seconds of free fall from y 2 end near -17, far below the ground's slab.
    EXPECT_LT(w.GetPose(through).position.y, -5.0f);
    EXPECT_NEAR(w.GetPose(stops).position.y, 0.5f, 0.05f);
    // Rays are not bound by the matrix: the ground is still seen.
    EXPECT_TRUE(w.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));

    // Changing a body's layer re-files it.
    w.SetLayer(stops, 9);
    // The ball had come to rest on the ground, so the layer change must end an existing contact
    // and set it falling again.
    for (int i = 0; i < 50; ++i) w.Step(0.02f);
    EXPECT_LT(w.GetPose(stops).position.y, -1.0f);
}

TEST(PhysicsWorld, ContinuousCollisionStopsAFastBall) {
    PhysicsWorld w;
    w.CreateBody(Box({0, 0, 10}, {4, 4, 0.2f}, BodyType::Static, 1));
    BodyDesc fast = Ball({0, 0, 0}, 0.05f, BodyType::Dynamic, 2);
    fast.useGravity = false;
    // At 400 m/s the ball covers 8 m a step, from z 0 to 8 to 16. Checking end positions alone
    // would miss the 0.2 m wall at z 10.
    fast.continuous = true;
    const BodyHandle b = w.CreateBody(fast);
    w.SetVelocity(b, {0, 0, 400});
    for (int i = 0; i < 5; ++i) w.Step(0.02f);
    EXPECT_LT(w.GetPose(b).position.z, 10.0f);
}

// Two identical worlds stepped alike end bit for bit alike.
TEST(PhysicsWorld, FixedStepsAreDeterministic) {
    auto simulate = [] {
        PhysicsWorld w;
        w.CreateBody(Box({0, -0.5f, 0}, {30, 1, 30}, BodyType::Static, 1));
        std::vector<BodyHandle> bodies;
        for (int i = 0; i < 12; ++i) {
            // Boxes and balls alternate, each 1.1 m above the last, so none overlap at the start
            // and all contacts come from the fall.
            BodyDesc d = (i % 2) ? Ball({0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, 0.4f, BodyType::Dynamic, 10 + i)
                                 : Box({0.2f * i, 1.0f + 1.1f * i, -0.1f * i}, {0.6f, 0.6f, 0.6f}, BodyType::Dynamic, 10 + i);
            d.drag = 0.1f;
            bodies.push_back(w.CreateBody(d));
        }
        w.AddForce(bodies[3], {50, 0, 0}, ForceMode::Impulse);
        size_t events = 0;
        for (int i = 0; i < 200; ++i) {
            w.Step(0.02f);
            events += w.Events().size();
        }
        // Seven floats for each of the 12 bodies plus the event count, 85 in all. Including the
        // events catches runs that end alike but got there through different contacts.
        std::vector<float> state;
        for (BodyHandle b : bodies) {
            Pose p = w.GetPose(b);
            state.insert(state.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                                       p.rotation.y, p.rotation.z});
        }
        state.push_back(static_cast<float>(events));
        return state;
    };
    const auto a = simulate();
    const auto b = simulate();
    ASSERT_EQ(a.size(), b.size());
    // Plain equality on purpose: a tolerance would hide the small differences this test is there
    // to find.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

}  // namespace
}  // namespace platform
