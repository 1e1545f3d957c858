// The win check's edge cases in the shipped scene: the last hunting level, a mission
// level's next button, the organ levels that ask for a lung or a brain shot, a level-end
// button pressed before the unlock (and the score popup that gives way to the good-job panel),
// and the rifle chosen in the shop.
#include "HudFixture.h"
#include "hud/ScoreManager.h"
#include "menus/Guns_Selection.h"
#include "platform/render/MeshRenderer.h"
#include "weapon/AS_Bullet.h"
#include "weapon/GunHanddle.h"

namespace hudtest {
namespace {

using game::GlobalScripts;
using platform::Time;

class LevelEnd : public HudFixture {
protected:
    void Play(int level, bool forest = true) {
        ASSERT_TRUE(Open(level, forest));
        TypeAndConfirm();
    }
};

TEST_F(LevelEnd, WinningLevelFourteenOpensFifteenAndNextGoesToTheLevelLists) {
    keys().SetInt("Unlocked", 14);
    Play(14);
    KillTarget();
    StepSeconds(3.1);
    EXPECT_EQ(keys().GetInt("Unlocked"), 15);
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 10.0));
    Tap("SuccessPanel/Window/NextButton");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 15);
    EXPECT_TRUE(Asked("brenk_LevelSelections"));
}

TEST_F(LevelEnd, ReplayingAPassedLevelRaisesNothing) {
    keys().SetInt("Unlocked1", 6);
    Play(2, false);
    KillTarget();
    StepSeconds(3.1);
    EXPECT_EQ(keys().GetInt("Unlocked1"), 6);
    EXPECT_EQ(keys().GetInt("Unlocked"), 0);
}

TEST_F(LevelEnd, AWonMissionLevelShowsItsEndScreenAndNextGoesHome) {
    Play(20);
    // One kill counter, the mission's, counting toward the kills that win it.
    EXPECT_FALSE(Shown("KillCounter"));
    auto* objective = Find("Missions/ObjectiveUi/ObjectiveKills")->GetComponent<platform::Text>();
    EXPECT_EQ(objective->text, "0/" + std::to_string(hud().KillTarget()));
    EXPECT_EQ(hud().KillTarget(), hud().kills[20]);
    KillTarget();
    EXPECT_FALSE(Shown("GoodJobPanel"));  // no story in mission levels
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(Shown("MissionCompletePanel"));
    Tap("MissionCompletePanel/Window/NextButton");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 20);
    EXPECT_EQ(game::DamageManager::KilledAnimal, 0);
    EXPECT_TRUE(Asked("brenk_Main_menu"));
}

TEST_F(LevelEnd, AnOrganStruckInTheLevelBeforeDoesNotCount) {
    // Level 29 won with a heart shot, then level 28 played in the same run.
    game::bulletRayHit::Heart_s = true;
    game::bulletRayHit::lung_s = true;
    Play(28);
    EXPECT_FALSE(game::bulletRayHit::Heart_s);
    EXPECT_FALSE(game::bulletRayHit::lung_s);
    game::bulletRayHit::brain_s = true;
    KillTarget();
    StepSeconds(3.1);
    EXPECT_TRUE(Shown("MissionCompletePanel"));
    EXPECT_FALSE(Shown("FailedPanel"));
}

TEST_F(LevelEnd, OrganLevels) {
    struct Case {
        int level;
        bool lung, heart, brain;
        bool zoneMiss;  // the miss message and the failed panel follow
    };
    const Case cases[] = {
        {27, false, false, false, true},  // no lung hit
        {27, true, false, false, false},
        {28, false, true, true, false},   // brain with another organ: only the completion
        {28, false, false, true, false},
        {29, false, false, true, true},   // no heart hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        keys().SetInt("Unlocked", 0);
        Play(c.level);
        game::bulletRayHit::lung_s = c.lung;
        game::bulletRayHit::Heart_s = c.heart;
        game::bulletRayHit::brain_s = c.brain;
        KillTarget();
        StepSeconds(1.6);
        EXPECT_EQ(Shown("FailedText"), c.zoneMiss);
        ASSERT_TRUE(hud().CrossHair_Image);
        EXPECT_EQ(hud().CrossHair_Image->activeSelf(), !c.zoneMiss) << "the rig's aim indicator goes with the miss";
        if (c.zoneMiss) {
            EXPECT_EQ(TextOf("FailedText"), "Sorry You Failed to Shoot the Target Point");
        }
        StepSeconds(1.5);
        // Completion runs in every case, so the progress is raised even beside a failure.
        EXPECT_GE(keys().GetInt("Unlocked"), 1);
        EXPECT_EQ(Shown("FailedPanel"), c.zoneMiss);
        EXPECT_EQ(Shown("MissionCompletePanel"), !c.zoneMiss);
        EXPECT_FALSE(Shown("FailedText"));
        EXPECT_FLOAT_EQ(Time::timeScale, c.zoneMiss ? 0.0001f : 0.001f);
        EXPECT_EQ(logs.Count("fail2"), c.zoneMiss ? 1u : 0u);
        Clean();
        logs.Clear();
    }
}

// The reveal runs in real time, so it can end before the completion's delay (3 s of game time) while
// the world runs slowed, as after a kill cam's slow motion: the success panel then brings the
// completion with it, and its buttons raise nothing more.
TEST_F(LevelEnd, TheSuccessPanelBringsTheUnlockThoughTheWorldRunsSlow) {
    struct Case {
        const char* button;
        int reached, raised;  // "Unlocked" before and after
    };
    const Case cases[] = {{"SuccessPanel/Window/NextButton", 0, 1},
                          {"SuccessPanel/Window/NextButton", 1, 1},  // a replay: nothing to raise
                          {"SuccessPanel/Window/HomeButton", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SCOPED_TRACE(c.reached);
        keys().SetInt("Unlocked", c.reached);
        keys().SetInt("Pressed", 0);
        Play(0);
        // A kill shows its distance and points, but not over the good-job panel of the win.
        auto* score = Find("GamePlayUI")->GetComponent<game::ScoreManager>();
        ASSERT_TRUE(score);
        Kill();
        EXPECT_TRUE(score->popupShown());
        for (int k = 1; k < hud().KillTarget(); ++k) Kill();
        ASSERT_TRUE(Shown("GoodJobPanel"));
        EXPECT_TRUE(score->showing());
        EXPECT_FALSE(score->popupShown());
        ASSERT_TRUE(StepUntil(
            [&] {
                Time::timeScale = 0.1f;
                return Shown("SuccessPanel");
            },
            10.0));
        EXPECT_EQ(keys().GetInt("Pressed"), 1) << "the panel came before the completion";
        EXPECT_EQ(keys().GetInt("Unlocked"), c.raised);
        Tap(c.button);
        EXPECT_EQ(keys().GetInt("Unlocked"), c.raised);
        EXPECT_EQ(keys().GetInt("Pressed"), 1);
        StepSeconds(3.5);
        EXPECT_NE(Time::timeScale, game::brenk_GamePlay_UI_Handler::kWonTimeScale)
            << "the cancelled completion does not stop the world later";
        EXPECT_EQ(keys().GetInt("Unlocked"), c.raised);
        Clean();
        logs.Clear();
    }
}

// The shop's choice shows in the level: its model, bolt and follow-shot dummy, and its own
// values, and the holder fires it. An index without a model falls back to rifle 0.
TEST_F(LevelEnd, TheRigCarriesTheRifleChosenInTheShop) {
    struct Case {
        int chosen, shown;
    };
    const Case cases[] = {{1, 1}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        game::Guns_Selection::g_no = c.chosen;
        ASSERT_TRUE(Open(0, true));
        Step(1);
        EXPECT_EQ(logs.ErrorCount(), c.chosen == c.shown ? 0u : 1u);
        auto& h = hud();
        ASSERT_EQ(h.GunsModel.size(), 6u);
        ASSERT_EQ(h.DummyGuns.size(), 6u);
        ASSERT_EQ(h.GunsBolt.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            const size_t i = static_cast<size_t>(k);
            EXPECT_EQ(h.GunsModel[i]->activeInHierarchy(), k == c.shown) << k;
            EXPECT_EQ(h.DummyGuns[i]->activeSelf(), k == c.shown) << k;
            EXPECT_EQ(h.GunsBolt[i]->activeInHierarchy(), k == c.shown) << k;
        }
        auto* holder = platform::FindObjectOfType<game::GunHanddle>();
        ASSERT_TRUE(holder && holder->CurrentGun);
        EXPECT_EQ(holder->Guns.size(), 1u) << "only the chosen rifle can be switched to";
        game::Gun& gun = *holder->CurrentGun;
        EXPECT_EQ(gun.gameObject(), h.GunsModel[static_cast<size_t>(c.shown)].get());
        EXPECT_EQ(game::Gun::instance.get(), &gun);
        auto* stock = gun.transform()->Find("Rifle" + std::to_string(c.shown) + "/Model/Stock");
        ASSERT_TRUE(stock);
        EXPECT_EQ(stock->gameObject()->GetComponent<platform::MeshRenderer>()->materials.at(0).path,
                  "materials/rifle" + std::to_string(c.shown) + ".json");
        EXPECT_FLOAT_EQ(holder->mainSlider->maxValue, static_cast<float>(gun.ZoomFOVLists.size()) - 1.f);
        auto damage = [](const platform::GameObject& rifle) {
            auto* g = rifle.GetComponent<game::Gun>();
            auto* b = g && g->Bullets ? g->Bullets->GetComponent<game::AS_Bullet>() : nullptr;
            return b ? b->Damage : -1;
        };
        EXPECT_GT(damage(*gun.gameObject()), 0);
        if (c.shown != 0) {
            EXPECT_GT(damage(*gun.gameObject()), damage(*h.GunsModel[0])) << "a bought rifle hits harder";
        }
        Clean();
        logs.Clear();
    }
    game::Guns_Selection::g_no = 0;
}

}  // namespace
}  // namespace hudtest
