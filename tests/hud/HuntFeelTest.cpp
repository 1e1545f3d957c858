// What the HUD of the shipped gameplay scene tells a player, played through the input layer: the
// rounds and coins, one kill line at a time, the health that attacks lower and the death panel that
// names the killer, the clock's time-up on its panel, and the double-reward video after a win.
#include <cmath>

#include "HudFixture.h"
#include "bot/HuntInvariants.h"
#include "animals/PlayerHealth.h"
#include "level/Timer.h"
#include "level/brenk_LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/device/Reachability.h"
#include "platform/input/Cursor.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Terrain.h"
#include "platform/sdk/LocalAdNetwork.h"

namespace hudtest {
namespace {

using game::PlayerHealth;
using platform::GameObject;
using platform::InputSystem;
using platform::KeyCode;
using platform::Time;

class HuntFeel : public HudFixture {
protected:
    std::string Ammo() { return TextOf("AmmoText"); }
    game::Gun& gun() { return *game::Gun::instance; }

    // The first placed animal of `kind` in a forest level that has one, the objective confirmed.
    GameObject* OpenLevelWith(const std::string& kind) {
        for (int level = 0; level <= 14; ++level) {
            Clean();
            if (!Open(level, true)) return nullptr;
            Step(1);  // the level controller places its animals before the first frame
            for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
                if (auto* ai = a ? a->GetComponent<platform::AnimalAI>() : nullptr; ai && ai->kind == kind) {
                    TypeAndConfirm();
                    return a.get();
                }
        }
        return nullptr;
    }
    // Every other animal grazes where it is, so one attacker is measured.
    void OnlyThisOneHunts(GameObject* attacker) {
        for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
            if (a && a.get() != attacker) GrazeInPlace(a.get());
    }
    // The kills the level still asks for after those made.
    void KillRest() {
        while (game::DamageManager::KilledAnimal < hud().KillTarget()) Kill();
    }
    static int BitePlays() {
        int n = 0;
        for (const auto& p : platform::AudioSystem::Get().recording()->plays())
            if (p.clip.find("dog_bite") != std::string::npos) ++n;
        return n;
    }
};

// A charge lowers the health the player sees, bite by bite, with the blood and a sound; it takes
// several bites from full health, and the death opens the failed panel naming the killer, with the
// pointer free for its buttons and Esc not pausing under it.
TEST_F(HuntFeel, AChargingAnimalTakesSeveralBitesAndItsKillNamesIt) {
    for (const char* kind : {"lion", "dinosaur", "wolf", "bear"}) {
        SCOPED_TRACE(kind);
        GameObject* attacker = OpenLevelWith(kind);
        ASSERT_TRUE(attacker) << "no forest level places a " << kind;
        OnlyThisOneHunts(attacker);
        GameObject* player = GameObject::FindWithTag("Player");
        auto* health = player->GetComponent<PlayerHealth>();
        ASSERT_TRUE(health);
        auto* ai = attacker->GetComponent<platform::AnimalAI>();
        platform::Vector3 near = player->transform()->position() + player->transform()->forward() * 8.f;
        near.y = platform::Terrain::activeTerrain->SampleHeight(near);
        attacker->GetComponent<platform::NavMeshAgent>()->Warp(near);
        ai->StartHunt(*player);

        GameObject* blood = Find("HealthHud")->transform()->Find("BloodImage")->gameObject();
        const int soundsBefore = BitePlays();
        int bites = 0;
        float last = health->currentHealth;
        auto* shown = Find("HealthText")->GetComponent<platform::Text>();
        EXPECT_EQ(shown->text, "100%");
        auto* bar = Find("HealthHud")->transform()->Find("HealthBar/Fill")->gameObject()->GetComponent<platform::Image>();
        EXPECT_FLOAT_EQ(bar->fillAmount, 1.f);
        ASSERT_TRUE(StepUntil(
            [&] {
                // The bar follows the health by the frame after a bite.
                if (health->currentHealth == last && !health->dead()) {
                    EXPECT_NEAR(bar->fillAmount, health->currentHealth / health->startingHealth, 1e-4f);
                }
                if (health->currentHealth < last - 0.5f) {
                    ++bites;
                    if (!health->dead()) {
                        EXPECT_NEAR(last - health->currentHealth, ai->attackDamage, 1.01f);
                    }
                    EXPECT_EQ(shown->text, PlayerHealth::Format(health->currentHealth)) << "the text is the health";
                    EXPECT_TRUE(blood->activeSelf());
                }
                last = health->currentHealth;
                return health->dead();
            },
            90.0))
            << kind << " never killed the hunter";
        EXPECT_GE(bites, 5) << "a charge from full health takes several bites";
        EXPECT_EQ(BitePlays() - soundsBefore, bites) << "each bite is heard";
        EXPECT_EQ(shown->text, "0%");
        Step(2);
        EXPECT_FALSE(bar->gameObject()->activeInHierarchy()) << "an empty bar is put away";
        EXPECT_TRUE(Shown("FailedPanel"));
        EXPECT_EQ(TextOf("FailedPanel/Window/Title"), "YOU WERE KILLED");
        EXPECT_EQ(TextOf("FailedPanel/Window/Subtitle"), std::string("Killed by a ") + kind);
        EXPECT_TRUE(platform::Cursor::visible) << "the pointer is free for the panel";
        PressKey(KeyCode::Escape);
        EXPECT_FALSE(Shown("PausedPanel")) << "no pause under the death panel";
        EXPECT_FALSE(Shown("hitText"));
    }
    // Restart plays the level again from full health.
    Tap("FailedPanel/Window/RestartButton");
    ASSERT_TRUE(StepUntil([] { return game::brenk_GamePlay_UI_Handler::instance && !game::brenk_GamePlay_UI_Handler::instance->isLoading() &&
                                      GameObject::FindWithTag("Player") &&
                                      !GameObject::FindWithTag("Player")->GetComponent<PlayerHealth>()->dead(); },
                          20.0));
    EXPECT_FLOAT_EQ(GameObject::FindWithTag("Player")->GetComponent<PlayerHealth>()->currentHealth, 100.f);
    EXPECT_TRUE(Find("HealthHud")->transform()->Find("HealthBar/Fill")->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(Find("HealthHud")->transform()->Find("HealthBar/Fill")->gameObject()->GetComponent<platform::Image>()->fillAmount, 1.f)
        << "a restart shows the bar full";
    EXPECT_FALSE(Shown("FailedPanel"));
}

// The objective panel is no ambush: a lion beside the hunter leaves him alone while the objective
// waits for its OK (the pointer belongs to the panel, the rifle cannot answer) and walks off beyond
// a charge, and hunts once the hunt is on.
TEST_F(HuntFeel, NoAnimalHuntsTheHunterBeforeTheObjectiveIsConfirmed) {
    ASSERT_TRUE(Open(0, true));  // level 0 hunts lions
    Step(1);
    GameObject* lion = nullptr;
    for (const auto& a : game::brenk_LevelsContoller::instance->Animals)
        if (auto* ai = a ? a->GetComponent<platform::AnimalAI>() : nullptr; ai && ai->kind == "lion") lion = a.get();
    ASSERT_TRUE(lion);
    OnlyThisOneHunts(lion);
    GameObject* player = GameObject::FindWithTag("Player");
    auto* health = player->GetComponent<PlayerHealth>();
    auto* ai = lion->GetComponent<platform::AnimalAI>();
    platform::Vector3 near = player->transform()->position() + player->transform()->forward() * 6.f;
    near.y = platform::Terrain::activeTerrain->SampleHeight(near);
    lion->GetComponent<platform::NavMeshAgent>()->Warp(near);
    ai->StartHunt(*player);
    StepSeconds(40.0);
    EXPECT_FLOAT_EQ(health->currentHealth, 100.f) << "bitten behind the objective panel";
    EXPECT_NE(ai->state(), platform::AnimalState::Attack);
    EXPECT_GT(platform::Distance(lion->transform()->position(), player->transform()->position()), ai->huntRange)
        << "the hunt would begin with the lion within a charge";
    EXPECT_TRUE(Shown("ObjectivePanel"));
    EXPECT_FALSE(Shown("FailedPanel"));

    Tap("ObjectivePanel/Window/OkButton");
    lion->GetComponent<platform::NavMeshAgent>()->Warp(near);
    ai->StartHunt(*player);
    EXPECT_TRUE(StepUntil([&] { return health->currentHealth < 100.f; }, 20.0)) << "the hunt is on: the lion bites";
}

// Only a level in play wounds: a bite after the win, under the pause panel or during a restart's
// loading bar neither kills nor covers a panel, and the restart still reloads the level.
TEST_F(HuntFeel, ABiteOutsidePlayChangesNothing) {
    enum class When { Won, Paused, Restarting };
    for (When when : {When::Won, When::Paused, When::Restarting}) {
        SCOPED_TRACE(static_cast<int>(when));
        Clean();
        ASSERT_TRUE(Open(0, true));
        TypeAndConfirm();
        if (when == When::Won) {
            KillTarget();
            ASSERT_TRUE(Shown("GoodJobPanel"));
        } else {
            PressKey(KeyCode::Escape);
            ASSERT_TRUE(Shown("PausedPanel"));
            if (when == When::Restarting) {
                Tap("PausedPanel/Window/RestartButton");
                ASSERT_TRUE(hud().isLoading());
                Step(10);
            }
        }
        auto* health = GameObject::FindWithTag("Player")->GetComponent<PlayerHealth>();
        health->DamagePlayer(500.f);
        Step(2);
        EXPECT_FALSE(health->dead());
        EXPECT_FALSE(Shown("FailedPanel"));
        if (when == When::Restarting) {
            bot::HuntInvariants checks;
            std::string broken;
            EXPECT_TRUE(StepUntil([&] {
                if (broken.empty()) broken = checks.Check(*engine);
                return !hud().isLoading() && Shown("ObjectivePanel");
            }, 20.0)) << "the loading bar stood still";
            EXPECT_EQ(broken, "");
        }
    }
    // The monkey's check names a level's end that comes up behind the bar.
    TypeAndConfirm();
    PressKey(KeyCode::Escape);
    Tap("PausedPanel/Window/RestartButton");
    bot::HuntInvariants checks;
    EXPECT_EQ(checks.Check(*engine), "");
    hud().Level_Failed();
    EXPECT_NE(checks.Check(*engine).find("failed panel is up behind a restart's loading bar"), std::string::npos);
}

// The HUD counts the rifle's rounds: one fewer each shot, "RELOADING" while the magazine goes in,
// full again after; R reloads a part-empty magazine. Coins read the saved coins.
TEST_F(HuntFeel, TheMagazineFallsWithEachShotAndRefillsOnReload) {
    keys().SetInt("Coins", 1234);
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    for (const auto& a : game::brenk_LevelsContoller::instance->Animals) GrazeInPlace(a.get());
    Step(2);
    EXPECT_EQ(TextOf("CoinsText"), "$1234");
    const int full = gun().ClipSize;
    ASSERT_EQ(full, 5);
    EXPECT_EQ(Ammo(), "AMMO 5 | \u221e") << "the shop's five rounds, reserve unlimited";
    auto step = [this](int n) { Step(n); };
    for (int left = full - 1; left >= 0; --left) {
        ASSERT_TRUE(StepUntil([&] { return gun().gunState == game::Gun::Ready && gun().AmmoIn == 1 &&
                                           Time::time > gun().timefire + gun().FireRate; },
                              5.0));
        hunting::Click("Fire1", step);
        if (left == 0) break;
        const std::string now = "AMMO " + std::to_string(left) + " | \u221e";
        EXPECT_EQ(Ammo(), now);
        // The bolt's round is counted through its cycle: the count never dips.
        bool steady = true;
        StepUntil([&] {
            steady = steady && Ammo() == now;
            return gun().gunState == game::Gun::Ready && gun().AmmoIn == 1;
        }, 3.0);
        EXPECT_TRUE(steady) << "the count changed during the bolt: " << Ammo();
    }
    EXPECT_EQ(Ammo(), "RELOADING") << "the empty rifle reloads at once";
    ASSERT_TRUE(StepUntil([&] { return Ammo() == "AMMO 5 | \u221e"; }, 6.0)) << Ammo();

    // One shot, then R.
    ASSERT_TRUE(StepUntil([&] { return gun().gunState == game::Gun::Ready && gun().AmmoIn == 1; }, 5.0));
    StepSeconds(0.5);
    hunting::Click("Fire1", step);
    ASSERT_TRUE(StepUntil([&] { return gun().gunState == game::Gun::Ready && gun().AmmoIn == 1; }, 5.0));
    EXPECT_EQ(Ammo(), "AMMO 4 | \u221e");
    PressKey(KeyCode::R);
    EXPECT_EQ(Ammo(), "RELOADING");
    ASSERT_TRUE(StepUntil([&] { return Ammo() == "AMMO 5 | \u221e"; }, 6.0)) << Ammo();
}

// A kill shows one line (rating, coins, distance score); the aim's own zone and distance stand
// aside while it shows; the win's panel hides it.
TEST_F(HuntFeel, AKillShowsOneLineAndNothingShowsThroughThePanel) {
    keys().SetInt("Coins", 0);
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    ASSERT_TRUE(ShootNearestAnimal());
    ASSERT_TRUE(Shown("hitText")) << "the kill line";
    const std::string line = TextOf("hitText");
    EXPECT_NE(line.find(" SHOT  $"), std::string::npos) << line;
    EXPECT_NE(line.find(" M  +"), std::string::npos) << "the distance score is on the same line: " << line;
    EXPECT_FALSE(Shown("ScoreText")) << "no second line";
    EXPECT_EQ(TextOf("CoinsText"), "$" + std::to_string(keys().GetInt("Coins")));
    EXPECT_GT(keys().GetInt("Coins"), 0);
    GameObject* ui = Find("PlayerRig")->transform()->Find("UI")->gameObject();
    for (const char* aimLabel : {"Zone", "Distance"}) {
        auto* t = ui->transform()->Find(aimLabel)->gameObject()->GetComponent<platform::Text>();
        EXPECT_FALSE(t->enabled() && t->gameObject()->activeInHierarchy()) << aimLabel << " beside the kill line";
    }
    KillRest();  // the rest of the level's target: the win
    ASSERT_TRUE(Shown("GoodJobPanel"));
    Step(1);
    EXPECT_FALSE(Shown("hitText")) << "no kill line through the good-job panel";
}

// The clock running out says so on the failed panel, not through it.
TEST_F(HuntFeel, TimeUpIsTheFailedPanelsTitleNotAGhostBehindIt) {
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    game::Timer::timemanager->time = 0.2f;
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("FailedPanel"));
    EXPECT_EQ(TextOf("FailedPanel/Window/Title"), "TIME UP");
    EXPECT_FALSE(Find("LevelCanvas")->transform()->Find("Timeup")->gameObject()->activeSelf());
}

// After a win the double-reward video pays the level's coins once more: nothing when skipped, once
// when watched to the end, and its button goes then.
TEST_F(HuntFeel, TheDoubleRewardVideoPaysTheLevelsCoinsOnceWhenFinished) {
    platform::Reachability::SetOverride(platform::NetworkReachability::ViaLocalAreaNetwork);
    auto& ads = static_cast<platform::LocalAdNetwork&>(platform::AdNetwork::Current());
    ads.Initialize("wildscope-local", true);
    keys().SetInt("Coins", 1000);
    ASSERT_TRUE(Open(0, true));
    TypeAndConfirm();
    ASSERT_TRUE(ShootNearestAnimal());
    const int paid = keys().GetInt("Coins") - 1000;
    ASSERT_GT(paid, 0);
    KillRest();
    ASSERT_TRUE(StepUntil([&] { return Shown("SuccessPanel"); }, 20.0));
    const std::string button = "SuccessPanel/Window/DoubleRewardButton";
    Step(1);
    EXPECT_EQ(TextOf(button + "/Label"), "Double coins\n+$" + std::to_string(paid));

    auto tapAd = [&](const char* path) {
        GameObject* go = GameObject::Find("AdVideoPanel");
        ASSERT_TRUE(go);
        platform::Transform* t = go->transform()->Find(path);
        ASSERT_TRUE(t);
        auto& uiSystem = platform::UiSystem::Get(*engine);
        uiSystem.Layout();
        const platform::Rect r = t->gameObject()->GetComponent<platform::UiRect>()->screenRect();
        InputSystem::BeginTouch(8, {r.x + r.width / 2, r.y + r.height / 2});
        Step(1);
        InputSystem::EndTouch(8);
        Step(1);
    };
    Tap(button);
    Step(1);
    ASSERT_TRUE(ads.isShowing());
    tapAd("Skip");
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(keys().GetInt("Coins"), 1000 + paid) << "skipped pays nothing";
    ASSERT_TRUE(Shown(button));

    Tap(button);
    Step(1);
    ASSERT_TRUE(ads.isShowing());
    ASSERT_TRUE(StepUntil([&] { return !ads.isShowing(); }, 10.0));
    Step(2);
    EXPECT_EQ(keys().GetInt("Coins"), 1000 + 2 * paid) << "finished pays the level's coins again";
    EXPECT_FALSE(Shown(button)) << "once";
    platform::Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace hudtest
