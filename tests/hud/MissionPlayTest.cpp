// A mission level of the shipped gameplay scene played to its end screen as a player would: the
// objective's OK tapped, a walk through the checkpoint, a pause, the hunt with mouse, keys, scope and
// trigger (walking over the rise when the land hides the rest), and the end screen's button.
#include <cctype>
#include <string>

#include "HudFixture.h"
#include "animals/ChangeAi.h"
#include "animals/EnemySpawner.h"
#include "animals/PlayerHealth.h"
#include "animals/PrisonDogcontroller.h"
#include "animals/triggerscript.h"
#include "damage/DamageCharacter.h"
#include "hud/ObjectivePointer.h"
#include "hud/TypingText.h"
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
    // By path from a root object, switched off or not: a chain's goals wait switched off.
    platform::GameObject* Find(const std::string& path) const {
        const auto slash = path.find('/');
        const std::string top = path.substr(0, slash);
        for (const auto& go : engine->objects()) {
            if (go->name() != top || go->transform()->parent() || go->isMarkedForRemoval()) continue;
            if (slash == std::string::npos) return go.get();
            if (platform::Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return GameObject::Find(path);  // an object named anywhere, as the scene finds it
    }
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
        // A walk is taken with the scope down: its hand shake would sway the heading.
        if (game::Gun* gun = game::Gun::instance.get(); gun && gun->Zooming) {
            hunting::Click("Fire2", [this](int n) { Step(n); });
            Step(30);
        }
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

// Mission 16's chain played through the input layer: the checkpoint, the pigs, the ammunition, then
// the hunter is taken to the far ground for the bear and the boar. Each change runs behind the
// cover's fade, and the objective's kill label and the HUD's counter read the same at every step.
TEST_F(MissionPlay, MissionSixteenPlaysItsChainToMissionComplete) {
    keys().SetInt("Unlocked", 16);
    ASSERT_TRUE(Open(16, true));
    EXPECT_TRUE(platform::GameObject::FindGameObjectsWithTag("Enemy").empty());
    TypeAndConfirm();
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_NEAR(game::Timer::timemanager->time, 160.f, 0.1f);  // four enemies in the chain, 40 s each
    auto* chain = game::ObjectiveHandler::instance.get();
    // One counter, the objective's, reads the level's kills toward the kills that win it.
    const int target = hud().KillTarget();
    ASSERT_EQ(target, 4);  // two pigs, a bear and a boar
    auto counters = [&] {
        return std::pair{Label("Missions/ObjectiveUi/ObjectiveKills"),
                         std::to_string(game::DamageManager::KilledAnimal) + "/" + std::to_string(target)};
    };
    Step(2);
    EXPECT_FALSE(Shown("KillCounter"));
    EXPECT_EQ(counters().first, "0/4");
    EXPECT_TRUE(Find("Missions/Mission16/Dressing")->activeSelf()) << "the first objective switches the dressing on";
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty()) << "the checkpoint comes first";
    EXPECT_EQ(chain->current()->type, game::ObjectiveTypes::Secure);
    GameObject* ring = Find("Missions/Mission16/Dressing/CheckpointCircle");
    ASSERT_TRUE(ring && ring->activeInHierarchy());
    ASSERT_TRUE(WalkTo(ring->transform()->position(), 1.f, 20.0));
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 1; }, 2.0));
    // The cover fades in, the pigs come while it is dark, and it fades out.
    GameObject* cover = Find("Missions/ObjectiveUi/ObjectiveCover");
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !cover->activeSelf(); }, 4.0));
    EXPECT_EQ(chain->current()->type, game::ObjectiveTypes::Kill);
    std::vector<GameObject*> pigs = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(pigs.size(), 2u);
    for (GameObject* a : pigs) GrazeInPlace(a);

    // The pause button also takes the objective's animals out of the world until resume.
    Tap("PauseButton");
    EXPECT_FALSE(pigs[0]->activeSelf());
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_TRUE(pigs[0]->activeSelf());

    int killed = 0;
    // The objective's animals as they are now (a wounded bear turns into its angry self).
    auto hunt = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) {
            auto live = [] { return GameObject::FindGameObjectsWithTag("Enemy"); };
            for (int tries = 0; tries < 90 && !HeadInSight(live()); ++tries) WalkToward(live());
            std::vector<GameObject*> animals = live();
            // Far off and down the slope, the last one is walked up to first.
            if (animals.size() == 1) WalkTo(animals[0]->transform()->position(), 40.f, 60.0);
            ASSERT_TRUE(ShootNearestAnimal(&animals)) << "shot " << killed + 1;
            ++killed;
            EXPECT_EQ(game::DamageManager::KilledAnimal, killed);
            const auto [label, level] = counters();
            EXPECT_EQ(label, level);
            EXPECT_EQ(label, std::to_string(killed) + "/4");
        }
    };
    hunt(2);
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 2 && !cover->activeSelf(); }, 4.0)) << "the pigs' deaths end it";
    EXPECT_EQ(chain->current()->type, game::ObjectiveTypes::Secure);
    GameObject* crate = Find("Missions/Mission16/Dressing/AmmoCrate_default");
    ASSERT_TRUE(crate->activeInHierarchy());
    ASSERT_TRUE(WalkTo(crate->transform()->position(), 0.8f, 30.0));
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 3 && !cover->activeSelf(); }, 4.0)) << "the pick-up ends it";
    // The last objective takes the hunter to the far ground, between the bear and the boar.
    const platform::Vector3 drop = Find("Missions/Mission16/Drop")->transform()->position();
    const platform::Vector3 me = GameObject::FindWithTag("Player")->transform()->position();
    EXPECT_LT(std::hypot(me.x - drop.x, me.z - drop.z), 1.f);
    std::vector<GameObject*> rest = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(rest.size(), 2u);
    for (GameObject* a : rest) {
        GrazeInPlace(a);
        // A wounded bear would turn into its angry self: the test's aim holds on this one.
        if (auto* change = a->GetComponent<game::ChangeAi>()) change->SetEnabled(false);
    }
    EXPECT_EQ(counters().first, "2/4");
    hunt(2);  // the bear and the boar: the fourth kill wins
    EXPECT_GT(game::Timer::timemanager->time, 0.f) << "won inside the time limit";
    EXPECT_TRUE(GlobalScripts::timeOver);
    ASSERT_TRUE(StepUntil([&] { return Shown("MissionCompletePanel"); }, 20.0));
    EXPECT_FALSE(Shown("FailedPanel"));
    EXPECT_EQ(keys().GetInt("Unlocked"), 17);
    Tap("MissionCompletePanel/Window/NextButton");
    EXPECT_TRUE(Asked("brenk_Main_menu"));
}

// Level 1's chain beside its hunt: two checkpoints and the ammunition, the banner that asks for the
// tank, a shot into its fuel barrel, the banner that sends the hunter on, and the final checkpoint.
TEST_F(MissionPlay, LevelOnePlaysItsChainToTheFinalCheckpoint) {
    ASSERT_TRUE(Open(1, true));
    TypeAndConfirm();
    AnimalsGraze();
    EXPECT_NEAR(game::Timer::timemanager->time, 120.f, 0.5f) << "a chain without kills keeps the level's time";
    auto* chain = game::ObjectiveHandler::instance.get();
    ASSERT_TRUE(chain->started());
    EXPECT_FALSE(Find("Missions/ObjectiveUi/ObjectiveKills")->activeSelf()) << "the HUD's counter decides a hunt";
    GameObject* cover = Find("Missions/ObjectiveUi/ObjectiveCover");
    GameObject* banner = Find("Missions/ObjectiveUi/Banner");
    const std::string b = "Missions/Level1/";
    auto reach = [&](const std::string& name, int progress) {
        GameObject* goal = Find(b + name);
        ASSERT_TRUE(goal && goal->activeInHierarchy()) << name;
        ASSERT_TRUE(WalkTo(goal->transform()->position(), 0.8f, 30.0)) << name;
        ASSERT_TRUE(StepUntil([&] { return chain->Progress == progress; }, 2.0)) << name;
    };
    reach("Ring0", 1);
    // Half-way through the fade the cover is half dark; the next goal appears under it.
    ASSERT_TRUE(StepUntil([&] { return cover->GetComponent<platform::Image>()->color.a >= 0.5f; }, 2.0));
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !cover->activeSelf(); }, 3.0));
    reach("AmmoCrate_default", 2);
    ASSERT_TRUE(StepUntil([&] { return !cover->activeSelf(); }, 3.0));
    reach("Ring1", 3);
    ASSERT_TRUE(StepUntil([&] { return banner->activeSelf(); }, 4.0));
    EXPECT_EQ(Label("Missions/ObjectiveUi/Banner/BannerText"), " Now Shoot Barral to Destroy Tank ");
    ASSERT_TRUE(StepUntil([&] { return !cover->activeSelf(); }, 3.0));

    GameObject* barrel = Find(b + "FuelBarrel");
    GameObject* tank = Find(b + "Tank");
    ASSERT_TRUE(barrel->activeInHierarchy() && tank->activeInHierarchy());
    ASSERT_TRUE(WalkTo(barrel->transform()->position(), 9.f, 20.0));
    game::FPSController& view = *game::FPSController::instance;
    auto step = [this](int n) { Step(n); };
    hunting::TurnOnto(view, barrel->transform()->position() + platform::Vector3(0, 0.45f, 0), step);
    hunting::Click("Fire1", step);
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 4; }, 10.0)) << "the shot blew the barrel";
    EXPECT_FALSE(tank->activeSelf()) << "the tank is wrecked";
    EXPECT_TRUE(Find(b + "Blast")->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Label("Missions/ObjectiveUi/Banner/BannerText") == " Go to the Final Check Point. " &&
                                      banner->activeSelf(); }, 12.0));
    ASSERT_TRUE(StepUntil([&] { return !cover->activeSelf(); }, 3.0));
    reach("FinalRing", 5);
    EXPECT_EQ(chain->current(), nullptr) << "the chain is done";
    EXPECT_EQ(Find(b + "Blast"), nullptr) << "the fireball burnt out";
    EXPECT_FALSE(GlobalScripts::timeOver) << "the hunt goes on to its kills";
}

// Level 2's prisoners: the two dogs guarding the pens are shot, each pen's gate opens and its
// prisoners are freed; the banner says so and the last step follows 3 s later.
TEST_F(MissionPlay, LevelTwoFreesThePrisonersFromTheirDogs) {
    ASSERT_TRUE(Open(2, true));
    TypeAndConfirm();
    for (GameObject* a : GameObject::FindGameObjectsWithTag("Enemy")) GrazeInPlace(a);
    auto* chain = game::ObjectiveHandler::instance.get();
    const std::string b = "Missions/Level2/";
    std::vector<GameObject*> dogs{Find(b + "Dog0"), Find(b + "Dog1")};
    ASSERT_TRUE(dogs[0]->activeInHierarchy() && dogs[1]->activeInHierarchy());
    EXPECT_TRUE(Find(b + "PenA/Gate")->activeInHierarchy());
    EXPECT_NEAR(game::Timer::timemanager->time, 160.f, 0.5f);  // two dogs, 80 s each in the early levels
    for (GameObject* d : dogs) {
        GrazeInPlace(d);  // so that the aim holds
        d->GetComponent<game::PrisonDogcontroller>()->SetEnabled(false);
    }
    std::vector<platform::Ref<GameObject>> guards(dogs.begin(), dogs.end());
    for (int shots = 0; shots < 4 && game::DamageManager::KilledAnimal < 2; ++shots) {
        std::vector<GameObject*> left;
        for (auto& d : guards)
            if (d && d->activeSelf()) left.push_back(d.get());
        ShootNearestAnimal(&left);
        const int k = game::DamageManager::KilledAnimal;
        EXPECT_EQ(TextOf("KillCounter/HuntedAnimal"), std::to_string(k) + "/3") << "the dogs count to the hunt";
        EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), std::to_string(k) + "/3");
    }
    ASSERT_EQ(game::DamageManager::KilledAnimal, 2);
    GameObject* cover = Find("Missions/ObjectiveUi/ObjectiveCover");
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 1 && !cover->activeSelf(); }, 4.0));
    EXPECT_EQ(chain->current()->type, game::ObjectiveTypes::Rescue);
    EXPECT_FALSE(Find(b + "PenA/Gate")->activeSelf()) << "the gate opens";
    ASSERT_TRUE(WalkTo(Find(b + "FreeA")->transform()->position(), 0.8f, 30.0));
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 2 && !cover->activeSelf(); }, 4.0));
    ASSERT_TRUE(WalkTo(Find(b + "FreeB")->transform()->position(), 0.8f, 30.0));
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 3; }, 2.0));
    const double freed = Time::time;
    GameObject* banner = Find("Missions/ObjectiveUi/Banner");
    ASSERT_TRUE(StepUntil([&] { return banner->activeSelf(); }, 4.0));
    EXPECT_EQ(Label("Missions/ObjectiveUi/Banner/BannerText"), "Congratulations All prisoners are free Now");
    ASSERT_TRUE(StepUntil([&] { return chain->Progress == 4; }, 4.0));
    EXPECT_NEAR(Time::time - freed, 3.0, 0.3) << "the extra step 3 s later";
    EXPECT_EQ(chain->current(), nullptr);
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
        // Two to four objectives; the kills of all of them are the mission's target, its clock and its label.
        const auto& chain = game::ObjectiveHandler::instance->AllObjectives.at(static_cast<size_t>(c.level)).All;
        EXPECT_GE(chain.size(), 3u);
        EXPECT_LE(chain.size(), 4u);
        int listed = 0, kinds = 0;
        for (const game::Objective& o : chain) {
            kinds |= 1 << static_cast<int>(o.type);
            if (o.type == game::ObjectiveTypes::Kill) listed += static_cast<int>(o.AsociatedObjects.size());
            else {
                // A checkpoint or pick-up ends its objective.
                ASSERT_FALSE(o.AsociatedObjects.empty());
                auto* t = o.AsociatedObjects[0].AObject->GetComponent<game::triggerscript>();
                ASSERT_TRUE(t);
                ASSERT_EQ(t->onEnter.size(), 1u);
                EXPECT_EQ(t->onEnter[0].method, "Progressed");
            }
        }
        EXPECT_EQ(kinds, 0b11) << "checkpoints or pick-ups between the hunts";
        EXPECT_GE(listed, hud().KillTarget()) << "enough animals to be won";
        EXPECT_NEAR(game::Timer::timemanager->time, 40.f * static_cast<float>(listed), 1.f);
        EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), "0/" + std::to_string(hud().KillTarget()));
        EXPECT_FALSE(Shown("KillCounter")) << "one kill counter";
        const platform::Vector3 me = GameObject::FindWithTag("Player")->transform()->position();
        const std::string dressing = "Missions/Mission" + std::to_string(c.level) + "/Dressing/";
        GameObject* ring = Find(dressing + "CheckpointCircle");
        ASSERT_TRUE(ring);
        // Every kill objective's animals on the ground and within reach; the dogs guard the first hunt.
        int dogs = 0, animals = 0;
        for (const game::Objective& o : chain) {
            if (o.type != game::ObjectiveTypes::Kill) continue;
            for (const auto& a : o.AsociatedObjects) {
                const platform::Vector3 p = a.AObject->transform()->position();
                EXPECT_LT(platform::Distance(p, me), 160.f) << a.AObject->name();
                if (a.Prefab) ++animals;
                else if (a.AObject->GetComponent<game::PrisonDogcontroller>()) ++dogs;
            }
        }
        EXPECT_EQ(animals + dogs, listed);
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

// The animals a mission's text lists (the numbers before the first "that").
int NamedAnimals(const std::string& text) {
    const std::string listed = text.substr(0, text.find(" that"));
    int sum = 0;
    for (size_t i = 0; i < listed.size();) {
        if (!std::isdigit(static_cast<unsigned char>(listed[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        sum += std::stoi(listed.substr(i), &end);
        i += end;
    }
    return sum;
}

// One number per mission: the animals its text names are the kills on its one counter and the kills
// that win it, one short of them does not.
TEST_F(MissionPlay, EveryMissionIsWonByTheNumberItsTextNames) {
    for (int level = 16; level <= 29; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Open(level, level % 2 == 0));
        Step(200);
        const int named = NamedAnimals(TextOf("ObjectivePanel/Window/ObjectiveText"));
        Tap("ObjectivePanel/Window/OkButton");
        EXPECT_EQ(named, NamedAnimals(*game::TypingText::Objective(level, 0, 0.f)));
        EXPECT_EQ(hud().KillTarget(), named);
        const std::string label = "Missions/ObjectiveUi/ObjectiveKills";
        EXPECT_EQ(Label(label), "0/" + std::to_string(named));
        Kill(named - 1);
        Step(2);
        EXPECT_FALSE(GlobalScripts::timeOver) << "one short of the named animals";
        EXPECT_EQ(Label(label), std::to_string(named - 1) + "/" + std::to_string(named));
        Kill(1);
        Step(2);
        EXPECT_TRUE(GlobalScripts::timeOver) << "the named animals win";
        EXPECT_EQ(Label(label), std::to_string(named) + "/" + std::to_string(named));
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
    EXPECT_FALSE(dog->activeInHierarchy()) << "it guards the first hunt, after the checkpoint";
    ASSERT_TRUE(WalkTo(Find("Missions/Mission17/Dressing/CheckpointCircle")->transform()->position(), 1.f, 20.0));
    ASSERT_TRUE(StepUntil([&] { return dog->activeInHierarchy(); }, 3.0));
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

namespace hudtest {
namespace {

// The arrow on the radar's rim points, on screen, where the current goal lies from the way the
// player looks: turning with the mouse turns it; a plain hunt shows none.
TEST_F(MissionPlay, TheRadarArrowPointsToTheObjectivesGoalAsThePlayerTurns) {
    ASSERT_TRUE(Open(1, true));
    TypeAndConfirm();
    AnimalsGraze();
    Step(2);
    GameObject* pointer = Find("HudRadar/Radar/InnerMap/ObjectivePointer");
    ASSERT_TRUE(pointer);
    GameObject* ring = Find("Missions/Level1/Ring0");
    ASSERT_EQ(game::ObjectivePointer::Goal(game::FPSController::instance->transform()->position()), ring);
    auto& ui = platform::UiSystem::Get(*engine);
    ui.SetScreenSize({1280, 720});
    auto centre = [](GameObject* go) {
        const platform::Rect r = go->GetComponent<platform::UiRect>()->screenRect();
        return platform::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    game::FPSController& view = *game::FPSController::instance;
    const platform::Vector3 eye = view.FPSCamera->transform()->position();
    const platform::Vector3 goal = ring->transform()->position();
    const float bearing = std::atan2(goal.x - eye.x, goal.z - eye.z);
    for (float turn : {0.f, 90.f, 200.f, 300.f}) {
        const float look = bearing + turn * platform::Mathf::Deg2Rad;
        ASSERT_TRUE(hunting::TurnOnto(view, eye + platform::Vector3(std::sin(look), 0.f, std::cos(look)) * 20.f,
                                      [this](int n) { Step(n); }));
        Step(2);
        ui.Layout();
        EXPECT_TRUE(pointer->GetComponent<platform::Image>()->enabled()) << turn;
        // The goal lies `turn` degrees anticlockwise of the view: there on the rim, and the arrow's
        // tip faces outward.
        const platform::Vector2 d = centre(pointer) - centre(Find("HudRadar/Radar/InnerMap"));
        const float seen = platform::Mathf::Rad2Deg * std::atan2(-d.x, d.y);
        EXPECT_NEAR(std::remainder(seen - turn, 360.f), 0.f, 2.f) << turn;
        const float tip = Find("HudRadar/Radar")->GetComponent<platform::UiRect>()->rotation +
                          pointer->GetComponent<platform::UiRect>()->rotation;
        EXPECT_NEAR(std::remainder(tip - turn, 360.f), 0.f, 2.f) << turn;
    }
    // Once the ring is reached the arrow moves on to the ammunition.
    ASSERT_TRUE(WalkTo(goal, 0.8f, 30.0));
    ASSERT_TRUE(StepUntil([] { return game::ObjectiveHandler::instance->Progress == 1; }, 2.0));
    ASSERT_TRUE(StepUntil([&] { return Find("Missions/Level1/AmmoCrate_default")->activeInHierarchy(); }, 4.0));
    Step(2);
    EXPECT_EQ(game::ObjectivePointer::Goal(view.transform()->position()), Find("Missions/Level1/AmmoCrate_default"));
}

TEST_F(MissionPlay, APlainHuntShowsNoObjectiveArrow) {
    ASSERT_TRUE(Open(3, true));
    TypeAndConfirm();
    Step(5);
    EXPECT_FALSE(Find("HudRadar/Radar/InnerMap/ObjectivePointer")->GetComponent<platform::Image>()->enabled())
        << "a plain hunt has no goal to point at";
}

}  // namespace
}  // namespace hudtest
