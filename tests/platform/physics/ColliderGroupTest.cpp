// An animal's zones as one broadphase body: rays must find exactly what separate bodies gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGroup.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;

class ColliderGroups : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterPhysicsTypes();
    }

    // A deer-like rig: body, lungs and heart nested in it, a head with its brain on a neck bone,
    // every zone on `layer`. The root is turned and scaled so that every pose goes through it.
    struct Rig {
        GameObject* root;
        GameObject* neck;
        std::vector<Collider*> zones;
    };
    Rig MakeRig(int layer, bool grouped) {
        Rig r;
        r.root = Spawn("Deer");
        r.root->transform()->SetPosition({0.3f, 0.1f, 2.0f});
        r.root->transform()->SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f))));
        r.root->transform()->SetLocalScale(glm::vec3(1.3f));
        if (grouped) r.root->AddComponent<ColliderGroup>();
        auto zone = [&](const char* tag, Transform* parent, glm::vec3 at) {
            GameObject* z = Spawn(tag, parent);
            z->SetTag(tag);
            z->SetLayer(layer);
            z->transform()->SetLocalPosition(at);
            return z;
        };
        auto* body = zone("Body", r.root->transform(), {0, 1.0f, 0});
        auto* box = body->AddComponent<BoxCollider>();
        box->size = {0.6f, 0.7f, 1.4f};
        r.zones.push_back(box);
        auto* lungs = zone("Lungs", body->transform(), {0, 0.05f, 0.35f});
        lungs->transform()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
        auto* lbox = lungs->AddComponent<BoxCollider>();
        lbox->size = {0.4f, 0.4f, 0.4f};
        lbox->center = {0, 0.02f, 0};
        r.zones.push_back(lbox);
        auto* heart = zone("Heart", lungs->transform(), {0, -0.05f, 0.05f});
        auto* hs = heart->AddComponent<SphereCollider>();
        hs->radius = 0.1f;
        r.zones.push_back(hs);
        r.neck = Spawn("Neck", r.root->transform());
        r.neck->transform()->SetLocalPosition({0, 1.3f, 0.7f});
        auto* head = zone("Head", r.neck->transform(), {0, 0.3f, 0.2f});
        auto* cap = head->AddComponent<CapsuleCollider>();
        cap->radius = 0.15f;
        cap->height = 0.5f;
        cap->direction = 2;
        r.zones.push_back(cap);
        auto* brain = zone("Brain", head->transform(), {0, 0.03f, -0.05f});
        auto* bs = brain->AddComponent<SphereCollider>();
        bs->radius = 0.06f;
        r.zones.push_back(bs);
        return r;
    }

    // A frame, then the bodies built as the next ray would find them.
    void Settle() {
        Step();
        PhysicsScene::Current()->SyncTransforms();
    }

    static std::string Describe(const std::vector<RayHit>& hits) {
        std::string s;
        for (const RayHit& h : hits)
            s += h.gameObject->name() + "@" + std::to_string(h.distance) + " ";
        return s;
    }

    // Rays from all round through the rig; each must meet the same zones at the same points.
    static void ExpectSameHits(glm::vec3 centre, int layerA, int layerB) {
        Random::InitState(7);
        int hitRays = 0;
        for (int i = 0; i < 400; ++i) {
            const glm::vec3 aim = centre + glm::vec3(Random::Range(-0.8f, 0.8f), Random::Range(-0.9f, 0.9f),
                                                     Random::Range(-1.2f, 1.2f));
            // A quarter of the rays start inside the animal, as a bullet's probe does at the end.
            const float reach = i % 4 == 0 ? 0.5f : 20.f;
            const glm::vec3 from = centre + glm::vec3(Random::Range(-reach, reach), Random::Range(-reach * 0.5f, reach),
                                                      Random::Range(-reach, reach));
            const glm::vec3 dir = glm::normalize(aim - from);
            // As long as the probe's ray: a long convex cast can report a part it passes far from.
            const auto a = Physics::RaycastAll(from, dir, 2000.f, 1u << layerA);
            const auto b = Physics::RaycastAll(from, dir, 2000.f, 1u << layerB);
            ASSERT_EQ(a.size(), b.size()) << "ray " << i << ": " << Describe(a) << "vs " << Describe(b);
            hitRays += a.empty() ? 0 : 1;
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].gameObject->name(), b[k].gameObject->name()) << "ray " << i;
                EXPECT_EQ(a[k].distance, b[k].distance) << "ray " << i << " " << a[k].gameObject->name();
                EXPECT_EQ(a[k].point, b[k].point) << "ray " << i << " " << a[k].gameObject->name();
                EXPECT_EQ(a[k].normal, b[k].normal) << "ray " << i << " " << a[k].gameObject->name();
                EXPECT_LT(glm::distance(a[k].point, a[k].transform->position()), 1.5f)
                    << "ray " << i << ": a hit far from the zone it names";
            }
        }
        EXPECT_GT(hitRays, 150) << "the rays must mostly go through the rig";
    }
};

TEST_F(ColliderGroups, ZonesAreOneBodyAndRaysMeetThemExactlyAsSeparateBodies) {
    PhysicsWorld& world = PhysicsScene::Current()->world();
    Rig grouped = MakeRig(10, true);
    Settle();
    const size_t withGroup = world.BodyCount();
    Rig single = MakeRig(11, false);
    Settle();
    EXPECT_EQ(withGroup, 1u) << "five zones, one body";
    EXPECT_EQ(world.BodyCount(), 6u);
    ASSERT_EQ(grouped.root->GetComponent<ColliderGroup>()->bodyCount(), 1u);
    ExpectSameHits(grouped.root->transform()->position() + glm::vec3(0, 1.2f, 0), 10, 11);

    // The animal walks on and turns its head: only then do rays see the new places.
    for (Rig* r : {&grouped, &single}) {
        r->root->transform()->SetPosition({4.0f, 0.2f, -3.0f});
        r->neck->transform()->SetLocalRotation(glm::angleAxis(-0.6f, glm::vec3(1, 0, 0)));
    }
    Step();
    ExpectSameHits(glm::vec3(4.0f, 1.4f, -3.0f), 10, 11);
    RayHit h;
    EXPECT_FALSE(Physics::Raycast({0.3f, 20, 2.0f}, {0, -1, 0}, h, 50.f, 1u << 10)) << "nothing left where it stood";

    // Short steps, each well inside the bounds' slack, add up to more than it.
    for (int i = 1; i <= 6; ++i) {
        for (Rig* r : {&grouped, &single}) r->root->transform()->SetPosition({4.0f + 0.3f * i, 0.2f, -3.0f});
        Step();
    }
    ExpectSameHits(glm::vec3(5.8f, 1.4f, -3.0f), 10, 11);
}

TEST_F(ColliderGroups, ZonesLeaveAtOnceAndTheGroupGoingGivesThemBodiesOfTheirOwn) {
    PhysicsWorld& world = PhysicsScene::Current()->world();
    Rig r = MakeRig(10, true);
    // A trigger and a zone on another layer: the trigger keeps its own body, the layer its own part.
    GameObject* sense = Spawn("Sense", r.root->transform());
    sense->SetLayer(10);
    auto* trigger = sense->AddComponent<SphereCollider>();
    trigger->radius = 3.0f;
    trigger->isTrigger = true;
    r.zones[4]->gameObject()->SetLayer(9);
    Settle();
    auto* group = r.root->GetComponent<ColliderGroup>();
    EXPECT_EQ(group->bodyCount(), 2u);
    EXPECT_EQ(trigger->group(), nullptr);
    EXPECT_EQ(r.zones[4]->group(), group);
    EXPECT_EQ(world.BodyCount(), 3u);

    const glm::vec3 top = r.zones[2]->transform()->position() + glm::vec3(0, 10, 0);
    auto below = [&] {
        std::string names;
        for (const RayHit& h : Physics::RaycastAll(top, {0, -1, 0}, 30.f, 1u << 10)) names += h.gameObject->name() + " ";
        return names;
    };
    EXPECT_EQ(below(), "Body Lungs Heart ");
    r.zones[2]->SetEnabled(false);
    EXPECT_EQ(below(), "Body Lungs ") << "a zone turned off is missed in the same frame";
    r.zones[1]->gameObject()->SetActive(false);
    EXPECT_EQ(below(), "Body ");

    group->SetEnabled(false);
    EXPECT_EQ(group->bodyCount(), 0u);
    EXPECT_EQ(below(), "Body ") << "without the group each zone has its own body";
    EXPECT_EQ(r.zones[0]->group(), nullptr);
    r.zones[1]->gameObject()->SetActive(true);
    r.zones[2]->SetEnabled(true);
    EXPECT_EQ(below(), "Body Lungs Heart ");
    group->SetEnabled(true);
    EXPECT_EQ(below(), "Body Lungs Heart ");
    EXPECT_EQ(group->bodyCount(), 2u) << "back in the group";

    Destroy(r.root);
    Step();
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(below(), "");
}

// The zones are placed when a ray reaches the animal's bounds; a head swung far out of them
// widens them within a few frames, so that a ray at the head alone finds it.
TEST_F(ColliderGroups, AZoneLeavingTheBoundsWidensThem) {
    Rig r = MakeRig(10, true);
    Settle();
    r.neck->transform()->SetLocalPosition({0, 1.3f, 6.0f});
    StepUntil([] { return false; }, 10.0 / 60.0);
    PhysicsScene::Current()->SyncTransforms();
    const glm::vec3 head = r.zones[3]->transform()->position();
    RayHit h;
    ASSERT_TRUE(Physics::Raycast(head + glm::vec3(0, 10, 0), {0, -1, 0}, h, 20.f, 1u << 10));
    EXPECT_EQ(h.gameObject->name(), "Head");
    EXPECT_LT(glm::distance(h.point, head), 0.5f);
}

// Two colliders on one moving object (no rigid body): both follow it, not just the first.
TEST_F(ColliderGroups, TwoCollidersOnOneMovingObjectBothFollowIt) {
    GameObject* post = Spawn("Post");
    post->AddComponent<BoxCollider>()->size = {0.2f, 2.0f, 0.2f};
    auto* ball = post->AddComponent<SphereCollider>();
    ball->center = {0, 0, 3};
    ball->radius = 0.5f;
    Step();
    post->transform()->SetPosition({10, 0, 0});
    RayHit h;
    EXPECT_TRUE(Physics::Raycast({10, 20, 0}, {0, -1, 0}, h, 50.f));
    EXPECT_TRUE(Physics::Raycast({10, 20, 3}, {0, -1, 0}, h, 50.f)) << "the second collider stayed behind";
    EXPECT_FALSE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, h, 50.f));
}

}  // namespace
