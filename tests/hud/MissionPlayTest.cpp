// A mission level of the shipped gameplay scene played to its end screen as a player would: the
// objective's OK tapped, a walk through the checkpoint, a pause, the hunt with mouse, scope and trigger,
// and the end screen's button.
#include "HudFixture.h"
#include "level/ObjectiveHandler.h"
#include "level/Timer.h"

namespace hudtest {
namespace {

using game::GlobalScripts;
using platform::GameObject;
using platform::Time;

class MissionPlay : public HudFixture {
protected:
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
    EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), "0/4");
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
    Step(10);

    // The pause button also takes the objective's animals out of the world until resume.
    Tap("PauseButton");
    EXPECT_FALSE(animals[0]->activeSelf());
    Tap("PausedPanel/Window/ResumeButton");
    EXPECT_TRUE(animals[0]->activeSelf());

    const int target = hud().kills[1];  // mission levels read the table from index 15 down
    ASSERT_EQ(target, 3);
    for (int k = 1; k <= target; ++k) {
        animals = GameObject::FindGameObjectsWithTag("Enemy");
        ASSERT_TRUE(ShootNearestAnimal(&animals)) << "shot " << k;
        EXPECT_EQ(game::DamageManager::KilledAnimal, k);
        EXPECT_EQ(Label("Missions/ObjectiveUi/ObjectiveKills"), std::to_string(k) + "/4");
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

}  // namespace
}  // namespace hudtest
