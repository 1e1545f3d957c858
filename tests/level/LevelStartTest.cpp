/*
 * Starts levels in the built scene and checks what the start leaves behind: the time limit, the
 * animal count, which template stands on which point, and which objects are on or off. Start
 * selects the level, loads the scene and steps it, then hands back the controller; Placed reduces
 * its animal slots to the filled ones. Levels 0 to 14 are placed by the controller, levels from 15
 * on by a mission object. A test that runs several cases calls Fresh before each, because the
 * level index and the random state outlive a single start.
 */
#include <set>

#include "LevelScene.h"
#include "level/MissionController.h"
#include "level/Timer.h"
#include "level/brenk_LevelsContoller.h"
#include "level/brenk_Level_Managerss.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace leveltest {
namespace {

using game::brenk_Level_Managerss;
using game::brenk_LevelsContoller;
using game::GlobalScripts;
using game::MissionController;
using game::Timer;

class LevelStart : public LevelFixture {
protected:
    // The level index is set before the load because the controller already reads it while the
    // scene loads. The default scene serves tests that need no special counts.
    brenk_LevelsContoller* Start(int level, const LevelScene& scene = {}) {
        GlobalScripts::CurrLevelIndex = level;
        Load(scene.Build());
        Step(2);
        return brenk_LevelsContoller::instance.get();
    }
    // Animals has one slot for each animal asked for, and slots that got none are null. With 5
    // asked for and 3 points, the size is 5 but this returns 3.
    static std::vector<platform::GameObject*> Placed(const brenk_LevelsContoller& c) {
        std::vector<platform::GameObject*> out;
        for (const auto& a : c.Animals)
            if (a) out.push_back(a.get());
        return out;
    }
};

TEST_F(LevelStart, TimeLimitAndAnimalCountComeFromTheLevelIndex) {
    struct Case {
        int level;
        int animals;  // Total_TargetCount
    };
    LevelScene scene;
    scene.targetCount = {2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 3, 4};
    scene.managerIndex = 2;  // missions read the manager's entry, not their own
    // The cases sit on both sides of the border: 14 is the last level with its own count, 15 the
    // first to read a mission total. With manager index 2 that total is 12 for 15, 20 and 29.
    const Case cases[] = {{0, 2},  {4, 5},  {12, 8}, {14, 4}, {15, LevelScene::MissionTotal(2)},
                          {20, LevelScene::MissionTotal(2)}, {29, LevelScene::MissionTotal(2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Fresh();
        auto* ctl = Start(c.level, scene);
        ASSERT_TRUE(ctl);
        EXPECT_EQ(ctl->Total_TargetCount, c.animals);
        ASSERT_TRUE(Timer::timemanager);
        EXPECT_FLOAT_EQ(Timer::timemanager->time, 100.f + static_cast<float>(c.level));
        // The world waits, frozen, for the objective text.
        EXPECT_FLOAT_EQ(platform::Time::timeScale, Timer::kFrozenTimeScale);
        EXPECT_TRUE(Find("Environment"));
        // The slots are sized for mission levels as well, though the controller leaves them empty
        // there.
        EXPECT_EQ(ctl->Animals.size(), static_cast<size_t>(c.animals));
        if (c.level >= 15) {
            EXPECT_TRUE(Placed(*ctl).empty()) << "mission levels place through their mission object";
        } else {
            EXPECT_EQ(Placed(*ctl).size(), static_cast<size_t>(c.animals));
        }
    }
}

TEST_F(LevelStart, AControllerCreatedBeforeTheTimerLosesTheTimeLimit) {
    // The order the scene must keep: the timer's own 300 s would win otherwise.
    GlobalScripts::CurrLevelIndex = 1;
    json scene = LevelScene{}.Build();
    // Entry 0 is the timer and entry 2 the level controller, so after the swap the controller
    // starts with no timer to write to.
    std::swap(scene["objects"][0], scene["objects"][2]);
    // No step follows: the limit is already decided during the load. Level 1 would have 101 s in
    // the right order.
    Load(scene);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, 300.f);
    EXPECT_TRUE(logs.Contains("no level timer"));
}

TEST_F(LevelStart, AnimalsStandOnDistinctPointsAndLevelsZeroToFourBeginOnTheFirstFour) {
    LevelScene scene;
    // Four animals on ten points leave the draw real choice, while a repeated point would still be
    // likely to show within 25 seeds.
    scene.targetCount = std::vector<int>(15, 4);
    for (int level : {0, 1, 2, 3, 4, 7, 11}) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            Fresh();
            // Must come after Fresh, which resets the seed to 1, and before Start, which draws the
            // points.
            platform::Random::InitState(seed);
            auto* ctl = Start(level, scene);
            auto placed = Placed(*ctl);
            ASSERT_EQ(placed.size(), 4u);
            std::set<int> points;
            for (auto* a : placed) points.insert(PointOf(a));
            EXPECT_EQ(points.size(), 4u);
            // Only the first animal is held to points 0 to 3; the others may stand further along
            // the row.
            if (level <= 4) {
                EXPECT_LE(PointOf(placed[0]), 3);
            }
            // The controller's own record must agree with where the animals really stand, found
            // here from their positions.
            for (int p : points) EXPECT_EQ(ctl->isallocated[static_cast<size_t>(p)], 1);
            }
    }
}

TEST_F(LevelStart, LaterLevelsDrawFromEveryPoint) {
    LevelScene scene;
    // One animal per level makes Placed()[0] the first and only draw of each start.
    scene.targetCount = std::vector<int>(15, 1);
    std::set<int> firsts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Fresh();
        platform::Random::InitState(seed);
        firsts.insert(PointOf(Placed(*Start(8, scene))[0]));
    }
    // The set is ordered, so rbegin is the highest point drawn. If level 8 were confined to the
    // first four points, it could not exceed 3.
    EXPECT_GT(*firsts.rbegin(), 3);
}

// Levels 13 and 14 hunt the bear and the boar they name: templates 7 and 6.
TEST_F(LevelStart, EachLevelCopiesItsTemplateAndThirteenAndFourteenBringTheBearAndTheBoar) {
    // Up to level 12 the template number equals the level number; the last two rows are the
    // exceptions.
    const std::pair<int, const char*> cases[] = {
        {0, "Animal 0(Clone)"}, {5, "Animal 5(Clone)"}, {12, "Animal 12(Clone)"},
        {13, "Animal 7(Clone)"}, {14, "Animal 6(Clone)"}};
    for (auto [level, name] : cases) {
        SCOPED_TRACE(level);
        Fresh();
        auto placed = Placed(*Start(level));
        ASSERT_FALSE(placed.empty());
        for (auto* a : placed) EXPECT_EQ(a->name(), name);
    }
}

// Three animals with one organ of each sort give three entries per list. The thirteen inactive
// templates have the same organs and must not be counted.
TEST_F(LevelStart, OrganObjectsAreCollectedFromTheWholeScene) {
    auto* ctl = Start(3);
    EXPECT_EQ(ctl->AnimalBrain.size(), 3u);
    EXPECT_EQ(ctl->AnimalHeart.size(), 3u);
    EXPECT_EQ(ctl->AnimalLungs.size(), 3u);
    for (const auto& b : ctl->AnimalBrain) EXPECT_EQ(b->name(), "Brain Prefeb");
}

TEST_F(LevelStart, MoreAnimalsThanSpawnPointsPlacesWhatFitsAndSaysSo) {
    LevelScene scene;
    scene.spawnPoints = 3;
    scene.targetCount = std::vector<int>(15, 5);
    // One level from each placement rule: 2 begins on the first four points, 9 draws from the
    // whole row. With three points, even the first range is larger than what exists.
    for (int level : {2, 9}) {
        SCOPED_TRACE(level);
        Fresh();
        auto* ctl = Start(level, scene);
        EXPECT_EQ(Placed(*ctl).size(), 3u);
        // The two animals that found no point remain as null slots, so code that walks Animals has
        // to check each one.
        EXPECT_EQ(ctl->Animals.size(), 5u);
        EXPECT_TRUE(logs.Contains("asks for 5 animals but has 3 spawn points"));
    }
}

// Level 20 maps to mission 20 - 15 = 5, and that one alone may be active.
TEST_F(LevelStart, AMissionLevelActivatesItsObjectWhichPlacesItsKindsInOrder) {
    auto* ctl = Start(20);
    ASSERT_TRUE(brenk_Level_Managerss::instance);
    const auto& levels = brenk_Level_Managerss::instance->levels;
    for (int k = 0; k < 15; ++k) EXPECT_EQ(levels[static_cast<size_t>(k)]->activeSelf(), k == 5) << k;
    EXPECT_EQ(MissionController::instance.get(), levels[5]->GetComponent<MissionController>());

    // Kinds in TargetCount order: 2 of template 3 (5 is odd), then 2 of template 4.
    std::vector<std::string> names;
    std::set<int> points;
    for (auto* a : platform::GameObject::FindGameObjectsWithTag("Enemy")) {
        names.push_back(a->name());
        // Mission 5 has its points at z = 500 + 5, so an animal on the common points at z = 0
        // would fail here.
        EXPECT_NEAR(a->transform()->position().z, 505.f, 1e-4) << "on the mission's own spawn points";
        points.insert(PointOf(a));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Animal 3(Clone)", "Animal 3(Clone)", "Animal 4(Clone)",
                                               "Animal 4(Clone)"}));
    EXPECT_EQ(points.size(), 4u);
    // The slot count follows the manager's index, 0 by default, and gives 10. It is neither
    // mission 5's own total of 15 nor the 4 animals placed.
    EXPECT_EQ(ctl->Animals.size(), static_cast<size_t>(LevelScene::MissionTotal(0)));
    EXPECT_TRUE(Find("Missions/Mission 5/Extra"));  // switched on
    EXPECT_FALSE(Find("Scenery"));                  // switched off
}

// 15 is the first level with a mission object, so its index is 15 - 15 = 0.
TEST_F(LevelStart, TheHybridLevelUsesTheFirstMissionObject) {
    Start(15);
    EXPECT_TRUE(brenk_Level_Managerss::instance->levels[0]->activeSelf());
    EXPECT_EQ(MissionController::instance->placedCount(), 3);  // 1 + 2
}

TEST_F(LevelStart, AMissionWithMoreAnimalsThanPointsStopsWithAWarning) {
    LevelScene scene;
    // Level 16 uses mission 1, whose counts {2, 2} ask for 4 animals; two points leave half of
    // them out.
    scene.missionSpawnPoints = 2;
    Start(16, scene);
    EXPECT_EQ(MissionController::instance->placedCount(), 2);
    EXPECT_TRUE(logs.Contains("placed 2, the rest are left out"));
    EXPECT_TRUE(Find("Missions/Mission 1/Extra"));  // the rest of its start still runs
}

TEST_F(LevelStart, TheMainPlayerGoesToTheFirstPlayerSpawnPoint) {
    auto* ctl = Start(1);
    auto* player = Spawn("Player");
    // Begins inactive, so the call has to both activate the player and move it to the spawn point
    // at z = -50.
    player->SetActive(false);
    ctl->ActiveMainPlayer(player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_NEAR(player->transform()->position().z, -50.f, 1e-4);
}

}  // namespace
}  // namespace leveltest
