// A mission level of the shipped gameplay scene played to its end screen as a player would: the
// objective's OK tapped, a walk through the checkpoint, a pause, the hunt with mouse, keys, scope and
// trigger (walking over the rise when the land hides the rest), and the end screen's button.
#include "HudFixture.h"
#include "animals/EnemySpawner.h"
#include "animals/PlayerHealth.h"
#include "animals/PrisonDogcontroller.h"
#include "damage/DamageCharacter.h"
#include "level/ObjectiveHandler.h"
#include "level/Timer.h"
#include "platform/ai/AnimalAI.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"
#include "weapon/WeaponTypes.h"

namespace hudtest {
namespace {

using game::GlobalScripts;
using platform::GameObject;
using platform::Time;

class MissionPlay : public HudFixture {
protected:
    static bool IsGrazer(GameObject& animal) {
        auto* ai = animal.GetComponent<platform::AnimalAI>();
        return ai && (ai->kind == "deer" || ai->kind == "stag" || ai->kind == "zebra" || ai->kind == "elephant" ||
                      ai->kind == "pig");
    }
    // A ray from `eye` to the middle of the animal's body meets the animal first.
    static bool InSight(platform::Vector3 eye, GameObject& animal) {
        platform::Vector3 body = animal.transform()->position() + platform::Vector3(0, 0.5f, 0);
        for (platform::Collider* c : animal.GetComponentsInChildren<platform::Collider>())
            if (c->gameObject()->CompareTag("Body")) body = c->transform()->TransformPoint(c->LocalCenter());
        platform::RayHit hit;
        if (!platform::Physics::Raycast(eye, platform::Normalized(body - eye), hit, 500.f, game::kShotLayerMask)) return false;
        for (platform::Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
            if (t == animal.transform()) return true;
        return false;
    }
    static bool HeadInSight(const std::vector<GameObject*>& animals) {
        GameObject* animal = nullptr;
        platform::Vector3 aim{0.f};
        const platform::Vector3 eye = game::FPSController::instance->FPSCamera->transform()->position();
        return hunting::NearestHeadOf(animals, eye, &animal, &aim) != nullptr;
    }
    void WalkToward(const std::vector<GameObject*>& animals) {
        game::FPSController& view = *game::FPSController::instance;
        const platform::Vector3 eye = view.FPSCamera->transform()->position();
        GameObject* nearest = nullptr;
        for (GameObject* a : animals)
            if (a->activeInHierarchy() &&
                (!nearest || platform::Distance(eye, a->transform()->position()) <
                                 platform::Distance(eye, nearest->transform()->position())))
                nearest = a;
        if (!nearest) return;
        const platform::Vector3 p = nearest->transform()->position();
        hunting::TurnOnto(view, platform::Vector3(p.x, eye.y, p.z), [this](int n) { Step(n); });
        platform::InputSystem::SetKey(platform::KeyCode::W, true);
        StepSeconds(1.0);
        platform::InputSystem::SetKey(platform::KeyCode::W, false);
        Step(5);
    }
    // Walks with W toward `to` as a player does, turning onto it with the mouse when off course (the
    // turn takes game time, so not every step), until within `near` metres over the ground; false
    // after `seconds` of walking.
    bool WalkTo(platform::Vector3 to, float near, double seconds) {
        game::FPSController& view = *game::FPSController::instance;
        platform::Transform* me = GameObject::FindWithTag("Player")->transform();
        auto there = [&] {
            const platform::Vector3 d = me->position() - to;
            return std::hypot(d.x, d.z) < near;
        };
        for (int i = 0; i < static_cast<int>(seconds * 2.0) && !there(); ++i) {
            const platform::Vector3 eye = view.FPSCamera->transform()->position();
            const platform::Vector3 look = view.FPSCamera->transform()->forward();
            const float off = std::remainder(
                platform::Mathf::Rad2Deg * (std::atan2(to.x - eye.x, to.z - eye.z) - std::atan2(look.x, look.z)), 360.f);
            if (std::abs(off) > 4.f || std::abs(look.y) > 0.2f)
                hunting::TurnOnto(view, platform::Vector3(to.x, eye.y, to.z), [this](int n) { Step(n); });
            platform::InputSystem::SetKey(platform::KeyCode::W, true);
            StepUntil(there, 0.5);
            platform::InputSystem::SetKey(platform::KeyCode::W, false);
        }
        platform::InputSystem::SetKey(platform::KeyCode::W, false);
        Step(5);
        return there();
    }
    // How high the player stands over the terrain (on a bridge, more than on the ground).
    static float Above(platform::Transform* me) {
        return me->position().y - platform::Terrain::activeTerrain->SampleHeight(me->position());
    }
    // The mission's animals stay where they are: these walks are not hunts.
    static void AnimalsGraze() {
        for (GameObject* a : GameObject::FindGameObjectsWithTag("Enemy")) GrazeInPlace(a);
    }
    std::string Label(const std::string& path) {
        GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
};

TEST_F(MissionPlay, MissionSixteenFromItsObjectiveToMissionComplete) {
    keys().SetInt("Unlocked", 16);
    ASSERT_TRUE(Open(16, true));
    EXPECT_TRUE(platform::GameObject::FindGameObjectsWithTag("Enemy").empty());
    TypeAndConfirm();
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_NEAR(game::Timer::timemanager->time, 160.f, 0.1f);  // four enemies, 40 s each
    EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), "0/3");  // the kills that win it
    std::vector<GameObject*> animals = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(animals.size(), 4u);  // 2 pigs, a bear and a boar
    for (GameObject* a : animals) GrazeInPlace(a);  // so that the aim holds
    GameObject* ring = Find("Missions/Mission16/Dressing/CheckpointCircle");
    ASSERT_TRUE(ring);

    // Walk ahead through the checkpoint ring.
    platform::InputSystem::SetKey(platform::KeyCode::W, true);
    StepUntil([&] { return !ring->activeSelf(); }, 12.0);
    platform::InputSystem::SetKey(platform::KeyCode::W, false);
    EXPECT_FALSE(ring->activeSelf()) << "the checkpoint was passed";
    // Its sound outlives the ring that played it.
    auto* ding = Find("Missions/Mission16/Dressing/CheckpointCircleDing")->GetComponent<platform::AudioSource>();
    EXPECT_TRUE(ding->isPlaying());
    Step(10);

    // The pause button also takes the objective's animals out of the world until resume.
    Tap("PauseButton");
    EXPECT_FALSE(animals[0]->activeSelf());
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_TRUE(animals[0]->activeSelf());

    const int target = hud().kills[1];  // mission levels read the table from index 15 down
    ASSERT_EQ(target, 3);
    EXPECT_EQ(hud().KillTarget(), target);
    EXPECT_FALSE(Shown("KillCounter")) << "one kill counter: the objective's";
    for (int k = 1; k <= target; ++k) {
        animals = GameObject::FindGameObjectsWithTag("Enemy");
        // The land hides the rest: walk toward the nearest until a head shows over the rise.
        for (int tries = 0; tries < 20 && !HeadInSight(animals); ++tries) {
            WalkToward(animals);
        }
        ASSERT_TRUE(ShootNearestAnimal(&animals)) << "shot " << k;
        EXPECT_EQ(game::DamageManager::KilledAnimal, k);
        EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), std::to_string(k) + "/3");
    }
    EXPECT_GT(game::Timer::timemanager->time, 0.f) << "won inside the time limit";
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_FALSE(Shown("GoodJobPanel"));

    ASSERT_TRUE(StepUntil([&] { return Shown("MissionCompletePanel"); }, 20.0));
    EXPECT_FALSE(Shown("FailedPanel"));
    EXPECT_EQ(keys().GetInt("Unlocked"), 17);
    Tap("MissionCompletePanel/Window/NextButton");
    EXPECT_TRUE(Asked("brenk_Main_menu"));
}

// Every mission brings what it promises when its objectives begin: the animals its text lists, on
// the ground and in front of the player, its grazing herd in sight of the checkpoint, enough of them
// to be won, the time its text gives, and its level objects.
TEST_F(MissionPlay, EveryMissionBringsItsAnimalsAndLevelObjects) {
    struct Case {
        int level;
        int dogs;
        bool spawner, bridge, planks, fire;
    };
    const Case cases[] = {
        {16, 0, false, false, false, false}, {17, 1, false, false, false, false}, {18, 0, false, false, false, false},
        {19, 0, true, false, false, false},  {20, 0, false, true, false, false},  {21, 2, false, false, false, false},
        {22, 0, false, false, false, true},  {23, 0, false, false, true, false},  {24, 0, true, false, false, false},
        {25, 1, false, false, false, false}, {26, 0, false, true, false, false},  {27, 0, true, false, false, false},
        {28, 0, false, false, false, true},  {29, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Open(c.level, c.level % 2 == 0));
        TypeAndConfirm();
        Step(30);
        EXPECT_EQ(logs.ErrorCount(), 0u);
        const auto& objective = game::ObjectiveHandler::instance->AllObjectives.at(static_cast<size_t>(c.level)).All.at(0);
        const int listed = static_cast<int>(objective.AsociatedObjects.size());
        EXPECT_GE(listed, hud().kills.at(static_cast<size_t>(c.level - 15)));
        EXPECT_NEAR(game::Timer::timemanager->time, 40.f * static_cast<float>(listed), 1.f);
        EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), "0/" + std::to_string(hud().KillTarget()));
        EXPECT_FALSE(Shown("KillCounter")) << "one kill counter";
        const platform::Vector3 me = GameObject::FindWithTag("Player")->transform()->position();
        const std::string dressing = "Missions/Mission" + std::to_string(c.level) + "/Dressing/";
        GameObject* ring = Find(dressing + "CheckpointCircle");
        ASSERT_TRUE(ring);
        platform::Vector3 lookout = ring->transform()->position();
        lookout.y = platform::Terrain::activeTerrain->SampleHeight(lookout) + 1.7f;  // a standing hunter's eyes
        int animals = 0, dogs = 0;
        for (GameObject* a : GameObject::FindGameObjectsWithTag("Enemy")) {
            const platform::Vector3 p = a->transform()->position();
            EXPECT_NEAR(p.y, platform::Terrain::activeTerrain->SampleHeight(p), 0.5f) << a->name();
            EXPECT_LT(platform::Distance(p, me), 160.f) << a->name();
            if (IsGrazer(*a)) {
                EXPECT_TRUE(InSight(lookout, *a)) << a->name() << " is hidden from the checkpoint";
            }
            if (a->GetComponent<game::PrisonDogcontroller>()) ++dogs;
            else ++animals;
        }
        EXPECT_EQ(animals, listed);
        EXPECT_EQ(dogs, c.dogs);
        EXPECT_TRUE(Find(dressing + "AmmoCrate_default"));
        EXPECT_EQ(Find(dressing + "Spawner") != nullptr, c.spawner);
        EXPECT_EQ(Find(dressing + "FallingBridge") != nullptr, c.bridge);
        EXPECT_EQ(Find(dressing + "GoDownPlank") != nullptr, c.planks);
        EXPECT_EQ(Find(dressing + "fireopener") != nullptr, c.fire);
        Clean();
        logs.Clear();
    }
}

// The mission dog runs at a hunter who comes near and its bite hurts through the bite volume.
TEST_F(MissionPlay, TheMissionDogChasesAndBites) {
    ASSERT_TRUE(Open(17, true));
    TypeAndConfirm();
    GameObject* dog = Find("Missions/Mission17/Dressing/PrisonDog0");
    ASSERT_TRUE(dog);
    GameObject* player = GameObject::FindWithTag("Player");
    auto* health = player->GetComponent<game::PlayerHealth>();
    ASSERT_TRUE(health);
    // Walk toward it until it starts the chase.
    auto* controller = dog->GetComponent<game::PrisonDogcontroller>();
    hunting::TurnOnto(*game::FPSController::instance.get(), dog->transform()->position(), [this](int n) { Step(n); });
    platform::InputSystem::SetKey(platform::KeyCode::W, true);
    ASSERT_TRUE(StepUntil([&] { return controller->distance() < 20.f; }, 15.0));
    platform::InputSystem::SetKey(platform::KeyCode::W, false);
    ASSERT_TRUE(StepUntil([&] { return controller->bites() > 0; }, 15.0)) << "the dog reached the hunter";
    ASSERT_TRUE(StepUntil([&] { return health->currentHealth < 100.f; }, 3.0)) << "the bite landed on the health shown";
    EXPECT_EQ(Find("HealthText")->GetComponent<platform::Text>()->text, game::PlayerHealth::Format(health->currentHealth));
    EXPECT_TRUE(Find("HealthHud")->transform()->Find("BloodImage")->gameObject()->activeSelf()) << "the blood shows";
}

// The falling bridge spans the water between the shore and the island: it carries a hunter who
// walks over it and stands until he steps off it on the island, then falls into the lake.
TEST_F(MissionPlay, TheBridgeToTheIslandCarriesTheHunterAndFallsOnceHeIsAcross) {
    ASSERT_TRUE(Open(26, true));
    TypeAndConfirm();
    AnimalsGraze();
    GameObject* bridge = Find("Missions/Mission26/Dressing/FallingBridge");
    ASSERT_TRUE(bridge);
    auto* body = bridge->GetComponent<platform::Rigidbody>();
    ASSERT_TRUE(body);
    platform::Transform* me = GameObject::FindWithTag("Player")->transform();
    const float onGround = Above(me);
    const platform::Vector3 standing = bridge->transform()->position();
    const platform::Vector3 toIsland = bridge->transform()->forward();
    const float waterDepth = standing.y - platform::Terrain::activeTerrain->SampleHeight(standing);
    EXPECT_GT(waterDepth, 1.f) << "the bridge spans the lake, not dry land";

    ASSERT_TRUE(WalkTo(standing - toIsland * 9.f, 1.5f, 90.0)) << "down the path to the bridge";
    ASSERT_TRUE(WalkTo(standing - toIsland * 6.5f, 0.4f, 10.0)) << "onto its head";
    ASSERT_TRUE(WalkTo(standing, 1.f, 10.0));
    EXPECT_GT(Above(me), onGround + 1.f) << "the deck carries the hunter over the water";
    EXPECT_LT(platform::Distance(bridge->transform()->position(), standing), 0.01f) << "it stands while he is on it";
    EXPECT_TRUE(body->isKinematic);

    ASSERT_TRUE(WalkTo(standing + toIsland * 8.5f, 1.f, 10.0)) << "over to the island";
    StepSeconds(2.0);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_LT(bridge->transform()->position().y, standing.y - 0.3f) << "the bridge fell behind him";
    EXPECT_NEAR(Above(me), onGround, 0.2f) << "he stands on the island's ground";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

// The planks to the island stand raised until a hunter comes down to the shore; then they lower
// over the water and he walks across them.
TEST_F(MissionPlay, ThePlanksLowerForAHunterOnTheShoreAndCarryHimToTheIsland) {
    ASSERT_TRUE(Open(23, false));
    TypeAndConfirm();
    AnimalsGraze();
    GameObject* planks = Find("Missions/Mission23/Dressing/DownPlank");
    ASSERT_TRUE(planks);
    auto* animator = planks->GetComponent<platform::Animator>();
    platform::Transform* leaf = planks->transform()->Find("plank_bridge/Leaf");
    ASSERT_TRUE(animator && leaf);
    EXPECT_FALSE(animator->enabled());
    EXPECT_GT(leaf->forward().y, 0.95f) << "raised";
    platform::Transform* me = GameObject::FindWithTag("Player")->transform();
    const float onGround = Above(me);
    const platform::Vector3 hinge = planks->transform()->position();
    const platform::Vector3 toShore = planks->transform()->forward();

    ASSERT_TRUE(WalkTo(hinge + toShore * 14.f, 1.5f, 90.0)) << "down the path to the shore";
    EXPECT_TRUE(animator->enabled()) << "the shore's trigger set the planks moving";
    StepSeconds(3.5);
    EXPECT_NEAR(leaf->forward().y, 0.f, 0.02f) << "lowered flat";
    ASSERT_TRUE(WalkTo(hinge + toShore * 13.f, 0.4f, 10.0)) << "to the planks' end";
    ASSERT_TRUE(WalkTo(hinge + toShore * 6.f, 1.f, 10.0));
    EXPECT_GT(Above(me), onGround + 0.5f) << "the planks carry the hunter over the water";
    ASSERT_TRUE(WalkTo(hinge - toShore * 4.f, 1.f, 10.0)) << "over to the island";
    EXPECT_NEAR(Above(me), onGround, 0.2f);
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

}  // namespace
}  // namespace hudtest
