// The real gameplay scene, loaded headless with the generated animals.
#include <algorithm>
#include <set>

#include "LevelFixture.h"
#include "level/MissionController.h"
#include "level/ObjectiveHandler.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/render/ColorTintEffect.h"
#include "level/Timer.h"
#include "level/brenk_Game_Controller.h"
#include "level/brenk_LevelsContoller.h"
#include "level/brenk_Level_Managerss.h"
#include "damage/Hit_Normal.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace leveltest {
namespace {

using game::brenk_Level_Managerss;
using game::brenk_LevelsContoller;
using game::GlobalScripts;
using game::MissionController;
using game::ObjectiveHandler;
using game::Timer;

class GamePlayScene : public LevelFixture {
protected:
    bool Open(int level) {
        GlobalScripts::CurrLevelIndex = level;
        if (!LoadScene("brenk_GamePlay")) return false;
        Step(2);
        return true;
    }
    static std::vector<platform::GameObject*> Enemies() {
        return platform::GameObject::FindGameObjectsWithTag("Enemy");
    }
};

TEST_F(GamePlayScene, AHuntingLevelPlacesItsAnimalsOnDistinctPoints) {
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 120.f);
    auto* ctl = brenk_LevelsContoller::instance.get();
    ASSERT_TRUE(ctl);
    ASSERT_EQ(ctl->Animals.size(), static_cast<size_t>(ctl->TargetCount[0]));
    std::set<std::pair<int, int>> spots;
    for (auto& a : ctl->Animals) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->name(), "Lion0(Clone)");
        auto p = a->transform()->position();
        spots.insert({static_cast<int>(p.x), static_cast<int>(p.z)});
    }
    EXPECT_EQ(spots.size(), ctl->Animals.size());
    EXPECT_EQ(Enemies().size(), ctl->Animals.size());  // the templates stay out of the level
    EXPECT_EQ(ctl->AnimalBrain.size(), ctl->Animals.size());
    EXPECT_TRUE(Find("Environment"));
    for (const auto& m : brenk_Level_Managerss::instance->levels) EXPECT_FALSE(m->activeSelf());

    // The thermal button, once shown, runs the view on the generated animals: body
    // thermal, organ markers shown, the button locked until the view ends.
    platform::Time::timeScale = 1.f;
    platform::GameObject* btnObject = nullptr;
    for (auto* t : Find("LevelCanvas")->GetComponentsInChildren<platform::Transform>(true))
        if (t->name() == "InfraredBtn") btnObject = t->gameObject();
    ASSERT_TRUE(btnObject);
    btnObject->SetActive(true);
    auto* button = btnObject->GetComponent<platform::Button>();
    button->Press();
    EXPECT_TRUE(ctl->thermalOn());
    EXPECT_FALSE(button->interactable);
    auto* tint = Find("FPSCamera")->GetComponent<platform::ColorTintEffect>();
    auto* animalCamera = Find("AnimalCamera")->GetComponent<platform::Camera>();
    ASSERT_TRUE(tint);
    EXPECT_TRUE(tint->enabled());
    EXPECT_TRUE(animalCamera->enabled());
    platform::GameObject* lion = ctl->Animals[0].get();
    // The skinned body beside the bones, the near level and the far stand-in alike.
    auto* torso = lion->transform()->Find("Skin")->gameObject()->GetComponent<platform::MeshRenderer>();
    auto* far = lion->transform()->Find("Skin_Far")->gameObject()->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(torso->materials.at(0).path, "materials/lion_thermal.json");
    EXPECT_EQ(far->materials.at(0).path, "materials/lion_thermal.json");
    auto* marker = lion->transform()->Find("Torso/Heart/HeartMarker");
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->gameObject()->GetComponent<platform::MeshRenderer>()->materials.at(0).path,
              "materials/organ_marker.json");
    StepSeconds(15.5, 0.1);
    EXPECT_EQ(torso->materials.at(0).path, "materials/lion.json");
    EXPECT_EQ(far->materials.at(0).path, "materials/lion.json");
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(tint->enabled());
    EXPECT_FALSE(animalCamera->enabled());

    // The clock shows in the level's label once the objective is confirmed.
    GlobalScripts::GameStarted = true;
    Step(1, 0.1);
    EXPECT_EQ(Find("LevelCanvas/TimerText")->GetComponent<platform::Text>()->text, "2:00");
}

TEST_F(GamePlayScene, AMissionLevelBringsTheKindsItsObjectiveNamesWhenItsObjectivesBegin) {
    ASSERT_TRUE(Open(20));
    EXPECT_EQ(logs.ErrorCount(), 0u);
    EXPECT_TRUE(brenk_Level_Managerss::instance->levels[5]->activeSelf());
    EXPECT_TRUE(Enemies().empty()) << "the animals come with the first objective";
    auto* objectives = ObjectiveHandler::instance.get();
    ASSERT_TRUE(objectives);
    objectives->InitObjeiveMech();  // the objective panel's OK
    Step(1);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 320.f);  // 8 enemies in the chain, 40 s each
    // "1 Deer, 2 Elephant, 2 Fox, 2 Zebra and 1 Lion": the first hunt brings half of them, the
    // last the rest.
    std::multiset<std::string> kinds;
    for (auto* a : Enemies()) kinds.insert(a->name());
    EXPECT_EQ(kinds, (std::multiset<std::string>{"Deer(Clone)", "Elephant(Clone)", "Elephant(Clone)", "Zebra(Clone)",
                                                 "Zebra(Clone)"}));
    std::multiset<std::string> later;
    for (const auto& a : objectives->AllObjectives[20].All.back().AsociatedObjects) later.insert(a.Prefab->name());
    EXPECT_EQ(later, (std::multiset<std::string>{"Fox", "Fox", "Lion"}));
    // The mission's counter counts toward the kills that win it.
    EXPECT_EQ(Find("Missions/ObjectiveUi/ObjectiveKills")->GetComponent<platform::Text>()->text,
              "0/" + std::to_string(game::brenk_GamePlay_UI_Handler::instance->KillTarget()));
    EXPECT_TRUE(Find("Missions/Mission20/Dressing/FallingBridge"));
}

TEST_F(GamePlayScene, EveryLevelFitsItsAnimalsOnItsSpawnPoints) {
    ASSERT_TRUE(Open(0));
    auto* ctl = brenk_LevelsContoller::instance.get();
    EXPECT_EQ(ctl->TimeCount.size(), 30u);
    ASSERT_EQ(ctl->TargetCount.size(), 15u);
    auto* templates = ctl->TargetsObject.get();
    EXPECT_EQ(templates->transform()->childCount(), 13u);
    for (int n : ctl->TargetCount) {
        EXPECT_GE(n, 4);
        EXPECT_LE(static_cast<size_t>(n), ctl->RandomPostions.size());
    }
    const auto& levels = brenk_Level_Managerss::instance->levels;
    ASSERT_EQ(levels.size(), 15u);
    const auto& objectives = ObjectiveHandler::instance->AllObjectives;
    ASSERT_EQ(objectives.size(), 30u);
    const auto& kills = game::brenk_GamePlay_UI_Handler::instance->kills;
    for (size_t k = 0; k < levels.size(); ++k) {
        const int level = 15 + static_cast<int>(k);
        SCOPED_TRACE(level);
        auto* mc = levels[k]->GetComponent<MissionController>();
        ASSERT_TRUE(mc);
        int sum = 0;
        for (int n : mc->TargetCount) sum += n;
        EXPECT_EQ(mc->TargetsObject.size(), mc->TargetCount.size());
        EXPECT_LE(static_cast<size_t>(sum), mc->Targets_Root->transform()->childCount());
        if (level == 15) {
            EXPECT_EQ(mc->Total_TargetCount, sum);
            EXPECT_TRUE(objectives[15].All.empty());
            continue;
        }
        // A mission's animals come with its kill objectives, and the time its text promises is
        // the time the chain sets.
        EXPECT_EQ(sum, 0);
        int enemies = 0;
        for (const game::Objective& kill : objectives[static_cast<size_t>(level)].All) {
            if (kill.type != game::ObjectiveTypes::Kill) continue;
            enemies += static_cast<int>(kill.AsociatedObjects.size());
            for (const auto& a : kill.AsociatedObjects) {
                EXPECT_TRUE(a.AObject);
                EXPECT_TRUE(a.DisableOnNext);
            }
        }
        EXPECT_EQ(mc->Total_TargetCount, enemies);
        EXPECT_GE(enemies, kills.at(static_cast<size_t>(level - 15)));
        EXPECT_FLOAT_EQ(ctl->TimeCount.at(static_cast<size_t>(level)), 40.f * static_cast<float>(enemies));
    }
}

// The forest's trees stop a bullet: a shot from a few metres at a trunk of the landscape's tree
// cells strikes that trunk, faces back at the shooter and lands on a scenery hit zone.
TEST_F(GamePlayScene, TheLandscapeTreesStopAShotAtTheirTrunks) {
    ASSERT_TRUE(Open(0));
    const auto sets = platform::FindObjectsOfType<platform::CapsuleSetCollider>();
    std::size_t trunks = 0;
    for (auto* set : sets) trunks += set->capsules.size();
    EXPECT_GE(trunks, 500u);
    ASSERT_FALSE(sets.empty());
    // The trunks of the largest cell, each shot at from the north two metres out at chest height.
    auto* cell = *std::max_element(sets.begin(), sets.end(),
                                   [](auto* a, auto* b) { return a->capsules.size() < b->capsules.size(); });
    ASSERT_NE(cell->gameObject()->GetComponent<game::Hit_Normal>(), nullptr);
    int struck = 0;
    for (const auto& c : cell->capsules) {
        const glm::vec3 centre = cell->transform()->TransformPoint(c.center);
        const glm::vec3 base = centre - glm::vec3(0, c.height * 0.5f, 0);
        const glm::vec3 from = base + glm::vec3(0, 1.4f, c.radius + 2.0f);
        platform::RayHit hit;
        if (!platform::Physics::Raycast(from, {0, 0, -1}, hit, 10.0f) || hit.collider != cell) continue;
        // The cell is one body: a hit on this trunk lies on its surface.
        if (glm::distance(glm::vec2(hit.point.x, hit.point.z), glm::vec2(centre.x, centre.z)) > c.radius + 0.01f) continue;
        EXPECT_NEAR(hit.distance, 2.0f, 0.01f);
        EXPECT_GT(hit.normal.z, 0.99f);
        ++struck;
    }
    // A neighbouring trunk or a bank may stand in the way of a few.
    EXPECT_GE(struck, static_cast<int>(cell->capsules.size()) * 3 / 4);
}

// The instanced trees, meshes and impostor cards alike, wear the look of the level's environment.
TEST_F(GamePlayScene, TheInstancedTreesWearTheEnvironmentsLook) {
    for (const bool forest : {true, false}) {
        game::brenk_Game_Controller::Forest = forest;
        ASSERT_TRUE(Open(0));
        platform::GameObject* trees = platform::GameObject::Find("Environment/Trees");
        ASSERT_NE(trees, nullptr);
        const std::string look = forest ? "materials/forest_trees.json" : "materials/snow_trees.json";
        int meshes = 0, cards = 0;
        for (auto* r : trees->GetComponentsInChildren<platform::InstancedMeshRenderer>(true)) {
            ++(r->cutout ? cards : meshes);
            ASSERT_EQ(r->materials.size(), 1u);
            EXPECT_EQ(r->materials[0].path, look) << r->gameObject()->name();
        }
        EXPECT_GE(meshes, 3) << "a few variants per species";
        EXPECT_EQ(cards, 3) << "one card per species";
    }
    game::brenk_Game_Controller::Forest = false;
}

}  // namespace
}  // namespace leveltest
