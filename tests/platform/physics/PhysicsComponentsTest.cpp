// Physics as engine components, driven through the engine's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterMotorComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Terrain.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;

// Counts the contact callbacks its object receives.
class ContactLog : public Behaviour {
public:
    // Names are kept in order of arrival and never removed, so comparing the whole vector catches
    // a missing callback as well as a repeated one.
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.name()); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c.gameObject->name()); }
};

// Shared setup for the tests that build objects in code. Bodies get a known fixed step, and Box
// places static colliders that become moving bodies once a test adds a Rigidbody.
class PhysicsComponents : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
        // The step is a static, so it is set for each test. Frames of 0.02 s then hold one physics
        // step each, which the distance checks rely on.
        Time::fixedDeltaTime = 0.02f;
    }

    // Sizes are full extents in metres, centred on pos. The size is written after the collider is
    // added, so a collider has to take up field changes made after its creation.
    GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
        auto* go = Spawn(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
};

TEST_F(PhysicsComponents, TriggerOnFallingBodyFiresOnceOnBothObjects) {
    // The zone fills y from -0.5 to 0.5. The rock's underside starts at 3 - 0.25 = 2.75, so it
    // falls 2.25 m before the overlap begins.
    auto* zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();

    auto* rock = Spawn("Rock");
    rock->transform()->SetPosition({0, 3, 0});
    rock->AddComponent<SphereCollider>()->radius = 0.25f;
    rock->AddComponent<Rigidbody>();
    auto* rockLog = rock->AddComponent<ContactLog>();

    StepSeconds(1.5, 0.02);  // falls into the zone and through it
    EXPECT_LT(rock->transform()->position().y, -1.0f) << "a trigger must not hold the body up";
    // One entry is expected although the overlap lasts for several steps: enter is reported on the
    // first contact, not on every step inside.
    EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Rock"});
    EXPECT_EQ(rockLog->triggers, std::vector<std::string>{"Zone"});
    // An overlap with a trigger must arrive through the trigger callback alone, not as a collision
    // too.
    EXPECT_TRUE(zoneLog->collisions.empty());
}

// The ground's top is at -0.5 + 0.5 = 0, so a 1 m crate at rest has its centre at 0.5. It lies
// there for the remaining steps, and the log must still hold a single enter.
TEST_F(PhysicsComponents, CollisionEnterReportsTheOtherBodyAndStops) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->mass = 5.0f;
    auto* log = crate->AddComponent<ContactLog>();
    StepSeconds(2.0, 0.02);
    EXPECT_EQ(log->collisions, std::vector<std::string>{"Ground"});
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponents, RaycastAllFindsEveryColliderAndMaskLeavesOutLayers) {
    // One box per layer along +Z; 0xd3ffffeb clears layers 2, 4, 26, 27 and 29.
    const std::vector<int> layers = {0, 2, 4, 8, 9, 10, 11, 26, 27, 29};
    // Box i is centred at z = 2 + 2i and is 1 m deep, so the front faces lie at 1.5, 3.5, 5.5 and
    // so on with 1 m gaps. The name carries the layer, which lets the expected lists show what a
    // mask removed.
    for (size_t i = 0; i < layers.size(); ++i)
        Box("L" + std::to_string(layers[i]), {0, 0, 2.0f + 2.0f * i}, {1, 1, 1}, layers[i]);
    // Layers aside from rays: the hit-zone layer collides with nothing.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));

    // Keeps the order of the hits, so the comparisons below also require them sorted from near to
    // far.
    auto names = [](const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    };
    // All 32 bits are set, which brings in layer 2 as well, the one the default mask leaves out.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, 0xffffffffu);
    EXPECT_EQ(names(all), (std::vector<std::string>{"L0", "L2", "L4", "L8", "L9", "L10", "L11", "L26", "L27", "L29"}));
    ASSERT_FALSE(all.empty());
    // The first box is centred at z = 2 with a half depth of 0.5, so its face is 1.5 m away and
    // its normal points back at the ray.
    EXPECT_NEAR(all[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(all[0].point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(all[0].normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(all[0].collider, Find("L0")->GetComponent<BoxCollider>());

    // L10 stays in the list although layer 10 collides with nothing: rays obey their mask, not the
    // layer collision table.
    auto masked = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, 0xd3ffffebu);
    EXPECT_EQ(names(masked), (std::vector<std::string>{"L0", "L8", "L9", "L10", "L11"}));

    // The default mask skips only "ignore raycast"; a short ray stops early.
    auto byDefault = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    // Ten boxes less the one on layer 2 leave nine hits.
    EXPECT_EQ(byDefault.size(), layers.size() - 1);
    RayHit hit;
    // The ray starts in the gap between L0, which ends at 2.5, and L2, which begins at 3.5. With
    // layer 2 masked out, the first face it can meet is that of L4 at 5.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3.0f}, {0, 0, 1}, hit, 100.0f, ~(1u << 2)));
    EXPECT_EQ(hit.gameObject->name(), "L4");
    // This ray ends at z = 1, half a metre short of the first face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.0f));
}

TEST_F(PhysicsComponents, DeactivatedDisabledOrDestroyedCollidersAreNotHit) {
    // The wall hides the crate from a ray along +Z: their front faces are at 4.75 and 7.5. The
    // crate is therefore reported only when the wall is not hit.
    auto* wall = Box("Wall", {0, 0, 5}, {2, 2, 0.5f});
    auto* rb = Box("Crate", {0, 0, 8}, {1, 1, 1});
    rb->AddComponent<Rigidbody>()->useGravity = false;
    // No step runs between most of the changes below and the next ray, so activation and enabling
    // must take effect in queries at once.
    auto first = [] {
        RayHit h;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, h, 50.0f) ? h.gameObject->name() : std::string("none");
    };
    EXPECT_EQ(first(), "Wall");
    wall->SetActive(false);
    EXPECT_EQ(first(), "Crate");
    wall->SetActive(true);
    EXPECT_EQ(first(), "Wall");
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(first(), "Crate");
    rb->GetComponent<BoxCollider>()->SetEnabled(false);  // the body's only collider
    EXPECT_EQ(first(), "none");
    // The collider is switched on again so that the last check proves something: left disabled, it
    // would give "none" even if Destroy did nothing.
    rb->GetComponent<BoxCollider>()->SetEnabled(true);
    Destroy(rb);
    // The destroyed object is looked for only after a frame has run.
    Step();
    EXPECT_EQ(first(), "none");
}

// One step moves the body 790 * 0.02 = 15.8 m, over three thousand times its radius. The distance
// must not be cut by a speed limit, and the velocity must not be lost to damping.
TEST_F(PhysicsComponents, FastBodyCoversItsSpeedTimesTheFixedStep) {
    auto* bullet = Spawn("Bullet");
    bullet->AddComponent<SphereCollider>()->radius = 0.005f;
    auto* rb = bullet->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->continuous = true;
    rb->SetVelocity({0, 0, 790.0f});
    // A single frame of exactly one fixed step; a second step would double the distance.
    Step(1, 0.02);
    EXPECT_NEAR(bullet->transform()->position().z, 15.8f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 790.0f, 1e-2f);
}

TEST_F(PhysicsComponents, ControllerFallsOntoTerrainAndIsGroundedAtSampleHeight) {
    auto* land = Spawn("Land");
    // The offset puts the 40 m terrain at -20 to 20 in x and z and lifts it by 1 m, so a lookup
    // that ignores the object's position gives a wrong height.
    land->transform()->SetPosition({-20, 1, -20});
    auto* terrain = land->AddComponent<Terrain>();
    // A slope in x with a bump: 5x5 samples over 40 m.
    std::vector<float> h;
    // Samples are 10 m apart, so the slope rises 0.5 m per 10 m. The bump is at sample (2, 2),
    // which is world x = 0, z = 0, where the height is 1 + 0.5 * 2 + 2 = 4.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) h.push_back(0.5f * c + (r == 2 && c == 2 ? 2.0f : 0.0f));
    terrain->SetHeights(5, 5, 40, 40, h);
    land->AddComponent<TerrainCollider>();
    EXPECT_EQ(Terrain::activeTerrain, terrain);

    auto* player = Spawn("Player");
    player->SetLayer(8);
    player->transform()->SetPosition({3, 10, 4});
    auto* cc = player->AddComponent<CharacterController>();
    auto* motor = player->AddComponent<CharacterMotorComponent>();
    // Waits for the landing instead of a fixed number of frames, and gives up after 5 s. The
    // checks that follow mean nothing in the air, hence the assert.
    ASSERT_TRUE(StepUntil([&] { return motor->grounded; }, 5.0));
    // Lets the character settle before its height is measured.
    Step(10);
    glm::vec3 p = player->transform()->position();
    EXPECT_TRUE(cc->isGrounded());
    // The tolerance is wider than for the ray below because a rounded capsule bottom rests
    // slightly above a tilted surface.
    EXPECT_NEAR(p.y, terrain->SampleHeight(p), 0.12f);
    EXPECT_NEAR(p.x, 3.0f, 0.05f);

    // A ray down meets the same surface.
    RayHit hit;
    // The mask leaves out layer 8, the player's, so only the land can answer.
    ASSERT_TRUE(Physics::Raycast({-5, 50, 7}, {0, -1, 0}, hit, 100.0f, ~(1u << 8)));
    EXPECT_EQ(hit.collider, land->GetComponent<TerrainCollider>());
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight({-5, 0, 7}), 1e-3f);

    // Walking: the motor moves the object and stays on the ground.
    motor->inputMoveDirection = {1, 0, 0};
    StepSeconds(1.0);
    p = player->transform()->position();
    // Starting near x = 3, the player must cover at least 3 m in the second, which leaves room for
    // the time it needs to speed up.
    EXPECT_GT(p.x, 6.0f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(p.y, terrain->SampleHeight(p), 0.15f);
}

TEST_F(PhysicsComponents, WalkingCharacterEntersTriggerAndJumps) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // The gate fills x from 4.5 to 5.5. Walking from 0 to beyond 8 takes the player in and fully
    // out, yet each side logs one enter.
    auto* gate = Box("Gate", {5, 1, 0}, {1, 2, 4});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    auto* gateLog = gate->AddComponent<ContactLog>();
    auto* player = Spawn("Player");
    player->transform()->SetPosition({0, 0.2f, 0});
    // The player has no Rigidbody: the controller alone must be enough for both objects to get the
    // trigger callback.
    player->AddComponent<CharacterController>();
    auto* motor = player->AddComponent<CharacterMotorComponent>();
    auto* playerLog = player->AddComponent<ContactLog>();
    motor->inputMoveDirection = {1, 0, 0};
    StepSeconds(2.0);
    EXPECT_GT(player->transform()->position().x, 8.0f) << "triggers do not block";
    EXPECT_EQ(gateLog->triggers, std::vector<std::string>{"Player"});
    EXPECT_EQ(playerLog->triggers, std::vector<std::string>{"Gate"});

    motor->inputMoveDirection = {};
    // A jump from the air could not be measured against the floor, so the test stops here if the
    // player is not standing.
    ASSERT_TRUE(motor->grounded);
    motor->inputJump = true;
    // The floor's top is at y = 0 and the player's position is at its feet, so the highest y
    // reached is the jump height itself.
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, player->transform()->position().y);
    }
    EXPECT_NEAR(top, 1.0f, 0.15f) << "jumpHeight";
}

TEST_F(PhysicsComponents, TerrainFromMissingFilesLogsAndStaysEmpty) {
    auto* land = Spawn("Land");
    auto* terrain = land->AddComponent<Terrain>();
    EXPECT_FALSE(terrain->Load("terrain/none.png", "terrain/none.json"));
    EXPECT_FALSE(terrain->data());
    EXPECT_TRUE(logs.Contains("terrain/none.png"));
    // A collider on a terrain without data must get through a frame and simply offer nothing to
    // hit.
    land->AddComponent<TerrainCollider>();
    Step();
    EXPECT_FALSE(Physics::Raycast({5, 50, 5}, {0, -1, 0}, 100.0f));
}

TEST_F(PhysicsComponents, FreshEngineGetsAFreshWorld) {
    Box("Wall", {0, 0, 5}, {2, 2, 1});
    Physics::IgnoreLayerCollision(3, 4);
    // Shows that the wall can be hit in the first world; otherwise the miss after the restart
    // would prove nothing.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    // Restarts the engine by hand within one test. The framework's own TearDown at the end then
    // closes the second engine, so each SetUp is matched.
    TearDown();
    SetUp();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

TEST_F(PhysicsComponents, SceneFileBuildsColliders) {
    // Direction 1 stands the capsule along y. Its straight part runs from -1 to 1, so the ray at y
    // = 1 still meets the full radius: 6 - 0.5 = 5.5.
    auto objects = LoadText(R"({"objects": [
        {"name": "Post", "layer": 9, "transform": {"position": [0, 0, 6]},
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 1}},
                        {"type": "Rigidbody", "fields": {"isKinematic": true}}]}]})");
    ASSERT_EQ(objects.size(), 1u);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 50.0f));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_TRUE(hit.rigidbody->isKinematic);
    // Kinematic bodies follow their transform.
    objects[0]->transform()->SetPosition({0, 0, 10});
    // The new position reaches the body through the steps; the near face is then at 10 - 0.5 =
    // 9.5.
    Step(2, 0.02);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 50.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-2f);
}

// A cell of trunks from a scene file is one static body: each capsule stops a ray at its own
// surface with an outward normal and reports the one collider; the gaps between them let it pass.
TEST_F(PhysicsComponents, CapsuleSetColliderIsOneBodyOfTrunks) {
    // Capsule centres are relative to the object at z = 10. The trunks therefore stand at (-3, 2,
    // 10), reaching y = 4, and at (3, 4, 12), reaching y = 8.
    auto objects = LoadText(R"({"objects": [
        {"name": "Trees_0_0", "transform": {"position": [0, 0, 10]},
         "components": [{"type": "CapsuleSetCollider", "fields": {"capsules": [
             {"center": [-3, 2, 0], "radius": 0.4, "height": 4},
             {"center": [3, 4, 2], "radius": 0.25, "height": 8}]}}]}]})");
    ASSERT_EQ(objects.size(), 1u);
    auto* set = objects[0]->GetComponent<CapsuleSetCollider>();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->capsules.size(), 2u);
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;  // < 0: a miss
        glm::vec3 normal;
    };
    // The first ray meets its trunk at 10 - 0.4 = 9.6 and the second at 3 - 0.25 = 2.75, still
    // below the rounded top that begins at 7.75. The third passes 3 m from both axes, and the
    // fourth runs at 4.6, above the top at 4.
    const Case cases[] = {
        {"first trunk from the front", {-3, 1, 0}, {0, 0, 1}, 9.6f, {0, 0, -1}},
        {"second trunk, high up, from the side", {0, 7, 12}, {1, 0, 0}, 2.75f, {-1, 0, 0}},
        {"between them", {0, 1, 0}, {0, 0, 1}, -1.0f, {}},
        {"over the first", {-3, 4.6f, 0}, {0, 0, 1}, -1.0f, {}},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool struck = Physics::Raycast(c.origin, c.direction, hit, 50.0f);
        ASSERT_EQ(struck, c.distance >= 0) << c.name;
        if (!struck) continue;
        EXPECT_EQ(hit.collider, set) << c.name;
        EXPECT_EQ(hit.gameObject, objects[0]) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // For unit vectors a dot product of 1 means the same direction; a normal pointing into the
        // trunk would give -1.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.name;
    }
}

}  // namespace

namespace {

using namespace platform;

class PhysicsRiders : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
    }
    // Name of the first hit straight down at x, or "none".
    static std::string Below(float x, uint32_t mask) {
        // The ray covers y from 20 down to -30 at z = 0. The mask picks which part of a stacked
        // animal can answer.
        RayHit h;
        return Physics::Raycast({x, 20, 0}, {0, -1, 0}, h, 50.0f, mask) ? h.gameObject->name() : "none";
    }
};

TEST_F(PhysicsRiders, HitZonesAndTriggersKeepTheirLayerAndRideWithTheBody) {
    Time::fixedDeltaTime = 0.02f;
    // In height, the body box spans -0.5 to 0.5 and the head 1.2 to 1.8. The sense trigger spans
    // -3 to 3 and encloses both, so a ray from above would meet it first if triggers counted.
    auto* deer = Spawn("Deer");
    deer->SetLayer(9);
    deer->AddComponent<BoxCollider>()->size = {1, 1, 2};
    auto* head = Spawn("Head", deer->transform());
    head->SetLayer(10);
    head->transform()->SetLocalPosition({0, 1.5f, 0});
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* sense = Spawn("Sense", deer->transform());
    sense->SetLayer(9);
    auto* senseBox = sense->AddComponent<BoxCollider>();
    senseBox->size = {6, 6, 6};
    senseBox->isTrigger = true;
    // Added after all the colliders, so the body has to gather those already present, including
    // the ones on child objects.
    auto* rb = deer->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({5, 0, 0});

    StepSeconds(1.0, 0.02);
    const float x = deer->transform()->position().x;
    EXPECT_NEAR(x, 5.0f, 0.05f);
    EXPECT_EQ(Below(x, 1u << 10), "Head");
    EXPECT_EQ(Below(x, 1u << 9), "Deer") << "the trigger is passed by rays, the body is hit";
    // Nothing may stay behind at the start: after 5 m the body box begins at x = 4.5.
    EXPECT_EQ(Below(0.0f, kAllLayers), "none");
    RayHit h;
    ASSERT_TRUE(Physics::Raycast({x, 20, 0}, {0, -1, 0}, h, 50.0f, 1u << 10));
    // The head has no Rigidbody of its own, so the hit names the one on its parent.
    EXPECT_EQ(h.rigidbody, rb);
    EXPECT_NEAR(h.point.y, 1.8f, 1e-3f);
}

TEST_F(PhysicsRiders, RaysSeeCollidersWhereCodeJustMovedThem) {
    auto* deer = Spawn("Deer");
    auto* head = Spawn("Head", deer->transform());
    head->SetLayer(10);
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    EXPECT_EQ(Below(0.0f, 1u << 10), "Head");
    // Only the parent is moved, and no step follows. The ray before this line has already seen the
    // old pose, so the next two fail if a query keeps using it.
    deer->transform()->SetPosition({4, 0, 0});
    EXPECT_EQ(Below(0.0f, 1u << 10), "none");
    EXPECT_EQ(Below(4.0f, 1u << 10), "Head");
}

}  // namespace

namespace {

using namespace platform;

class PhysicsTerrainFiles : public wildscope::testing::SceneFixture {
protected:
    PhysicsTerrainFiles() : SceneFixture(std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures") {}
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
    }
};

TEST_F(PhysicsTerrainFiles, GeneratedHeightmapLoadsFromASceneAndCollides) {
    auto objects = LoadText(R"({"objects": [
        {"name": "Land", "layer": 11, "components": [
            {"type": "Terrain", "fields": {"heightmapPath": "terrain/heightmap.png", "settingsPath": "terrain/terrain.json"}},
            {"type": "TerrainCollider"}]}]})");
    ASSERT_EQ(objects.size(), 1u);
    auto* terrain = objects[0]->GetComponent<Terrain>();
    // Both pointers are checked here because the next lines dereference them.
    ASSERT_TRUE(terrain && terrain->data()) << "content is generated by the build";
    EXPECT_EQ(Terrain::activeTerrain, terrain);
    const TerrainData& d = *terrain->data();
    // 513 samples make 512 cells, so 1200 m gives a spacing of about 2.34 m.
    EXPECT_EQ(d.countX(), 513);
    EXPECT_FLOAT_EQ(d.sizeX(), 1200.0f);
    EXPECT_LE(d.maxHeight(), 160.0f);
    // The first point falls exactly on a sample (600 / 2.34375 = 256). The others lie between
    // samples, where the collider and SampleHeight must interpolate alike.
    for (glm::vec3 p : {glm::vec3(600, 0, 600), glm::vec3(420, 0, 560), glm::vec3(13.3f, 0, 1100.7f)}) {
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x, 500, p.z}, {0, -1, 0}, hit, 1000.0f, 1u << 11));
        EXPECT_NEAR(hit.point.y, terrain->SampleHeight(p), 0.01f) << p.x << "," << p.z;
    }
}

TEST_F(PhysicsTerrainFiles, BadSettingsAreRefusedNamingTheFile) {
    auto* terrain = Spawn("Land")->AddComponent<Terrain>();
    // The heightmap is the one that loads in the test above, so each refusal comes from the
    // settings file.
    for (std::string file : {"terrain/short_size.json", "terrain/broken.json", "terrain/missing.json"}) {
        // Without this, a message from an earlier file would remain in the log while the next one
        // is checked.
        logs.Clear();
        EXPECT_FALSE(terrain->Load("terrain/heightmap.png", file));
        EXPECT_TRUE(logs.Contains(file)) << file;
        EXPECT_FALSE(terrain->data());
    }
}

}  // namespace

namespace {

using namespace platform;

class PhysicsShapes : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
    }
};

// Every shape sits on an object at z = 10, scaled by 2, with its centre pushed by (0, 0, -1)
// (that is -2 m after scaling); a ray along +Z from the origin meets its near face.
TEST_F(PhysicsShapes, CentreAndScaleAreBakedIntoEveryShape) {
    // The quad scales to 4 m by 4 m. The ray hits its centre, on the diagonal shared by both
    // triangles, and from the side their winding faces away from, so neither may lose the hit.
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        float distance;
    };
    // The shifted centres lie at 10 - 2 = 8. Box and sphere reach 1 m from there, giving 7; the
    // capsule's scaled half height is 2, giving 6. The mesh row sets no centre, so its plane stays
    // at 10.
    const std::vector<Case> cases = {
        {"box", [](GameObject* g) { auto* c = g->AddComponent<BoxCollider>(); c->center = {0, 0, -1}; c->size = {1, 1, 1}; }, 7.0f},
        {"sphere", [](GameObject* g) { auto* c = g->AddComponent<SphereCollider>(); c->center = {0, 0, -1}; c->radius = 0.5f; }, 7.0f},
        {"capsule along z", [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->center = {0, 0, -1};
             c->radius = 0.25f;
             c->height = 2.0f;
             // Lays the capsule along the ray. Along another axis only the scaled radius of 0.5
             // would face the ray and the distance would be 7.5.
             c->direction = 2;
         }, 6.0f},
        {"mesh", [quad](GameObject* g) { g->AddComponent<MeshCollider>()->mesh.ptr = quad; }, 10.0f},
    };
    for (const auto& c : cases) {
        auto* go = Spawn(c.name);
        go->transform()->SetPosition({0, 0, 10});
        go->transform()->SetLocalScale({2, 2, 2});
        // The collider is added to an object that already has its position and scale, so the shape
        // must read them when it is built.
        c.add(go);
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f)) << c.name;
        EXPECT_EQ(hit.gameObject, go) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        Destroy(go);
        // The frame completes the removal. A shape left in place would stop the next ray: the box
        // at 7 would hide the mesh at 10.
        Step();
    }
}

}  // namespace
