// A new player's first minute, from a fresh data folder: main menu, mode, forest, the level list,
// the loading panel into the level, then snow and the gun shop. Once with the mouse, once with
// the keyboard only.
#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/ui/FocusNavigation.h"
#include "weapon/GunHanddle.h"

namespace menutest {
namespace {

using game::PrefKeys;

const std::string MC = "MainMenuCanvas";
const std::string ENV = MC + "/LevelSelection/EnvPanel";
const std::string FOREST = "LevelCanvas/ForestList";
const std::string SNOW = "LevelCanvas/SnowList";
const std::string SC = "ShopCanvas";

std::string Tile(const std::string& list, int level) { return list + "/View/Content/Level" + std::to_string(level + 1); }

class FirstMinute : public MenuFixture {
protected:
    // Labels the loading panel showed, frame by frame, until the level opened.
    std::vector<std::string> loadingLabels;
    bool FollowLoading() {
        loadingLabels.clear();
        return StepUntil(
            [&] {
                if (SceneName() == "brenk_GamePlay") return true;
                loadingLabels.push_back(TextOf("LevelCanvas/Loading/Percent"));
                return false;
            },
            40.0, 1.0 / 60.0, true);
    }
    void ExpectLoadingCountedToTheEnd() {
        // 0.2 % a frame: at least 500 frames, each whole percent in turn, up to 100 % before
        // the level shows, however fast the load itself was.
        ASSERT_GE(loadingLabels.size(), 500u);
        EXPECT_EQ(loadingLabels.back(), "<size=35>100%</size>");
        int last = 0;
        for (const std::string& l : loadingLabels) {
            const int pct = l.rfind("<size=35>", 0) == 0 ? std::stoi(l.substr(9)) : -1;
            ASSERT_TRUE(pct == last || pct == last + 1) << l << " after " << last;
            last = pct;
        }
    }
};

TEST_F(FirstMinute, WithTheMouse) {
    Open("brenk_Main_menu");
    EXPECT_EQ(logs.ErrorCount(), 0u);
    Click(MC + "/MainMenuPanel/PlayButton");
    Settle();
    Click(MC + "/LevelSelection/ModePanel/HuntingCard");
    Click(ENV + "/SnowCard");
    EXPECT_TRUE(Shown(ENV + "/ShowMsg"));
    Click(ENV + "/ShowMsg/Dialog/MsgOk");
    Click(ENV + "/ForestCard");
    ASSERT_EQ(SceneName(), "brenk_LevelSelections");
    EXPECT_FALSE(Shown(Tile(FOREST, 0) + "/Lock"));
    EXPECT_TRUE(Shown(Tile(FOREST, 0) + "/Marker"));
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(Shown(Tile(FOREST, i) + "/Lock")) << i;

    Click(Tile(FOREST, 0));
    Click(FOREST + "/Start");
    EXPECT_TRUE(platform::AudioListener::pause);
    EXPECT_TRUE(Shown("LevelCanvas/Loading"));
    ASSERT_TRUE(FollowLoading());
    ExpectLoadingCountedToTheEnd();
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(game::brenk_Game_Controller::Forest);

    // The level as it plays: the objective's OK, the kills (through the animals' health, as the
    // shots end), the reveal, then next back to the list. A finger taps the level's buttons.
    StepSeconds(4.0);
    Tap("GamePlayUI/ObjectivePanel/Window/OkButton");
    ASSERT_TRUE(game::brenk_GamePlay_UI_Handler::instance);
    for (int k = game::brenk_GamePlay_UI_Handler::instance->KillTarget(); k > 0; --k) {
        for (auto* animal : GameObject::FindGameObjectsWithTag("Enemy")) {
            auto* health = animal->GetComponent<game::DamageManager>();
            if (!health || health->isDead) continue;
            health->ApplyDamage(health->hp, platform::Vector3(0.f), 50.f, 0);
            break;
        }
    }
    EXPECT_FLOAT_EQ(platform::Time::timeScale, 1.f) << "the level runs";
    StepSeconds(3.5);  // the progress is raised 3 s after the win
    ASSERT_TRUE(StepUntil([&] { return Shown("GamePlayUI/SuccessPanel"); }, 20.0));
    EXPECT_EQ(keys().GetInt(PrefKeys::Unlocked), 1);
    Tap("GamePlayUI/SuccessPanel/Window/NextButton");
    ASSERT_EQ(SceneName(), "brenk_LevelSelections");
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 1);
    EXPECT_FALSE(Shown(Tile(FOREST, 1) + "/Lock"));
    EXPECT_TRUE(Shown(Tile(FOREST, 1) + "/Marker"));
    EXPECT_TRUE(Shown(Tile(FOREST, 2) + "/Lock"));

    // Far enough into the forest, snow opens.
    keys().SetInt(PrefKeys::Unlocked, 15);
    Click("LevelCanvas/BackMain");
    Click(MC + "/MainMenuPanel/PlayButton");
    Settle();
    Click(MC + "/LevelSelection/ModePanel/HuntingCard");
    Click(ENV + "/SnowCard");
    ASSERT_EQ(SceneName(), "brenk_LevelSelections");
    EXPECT_TRUE(Shown(SNOW));
    EXPECT_FALSE(Shown(FOREST));
    EXPECT_FALSE(Shown(Tile(SNOW, 0) + "/Lock"));

    // The shop: rifle 1 for all the coins, chosen for the next level.
    keys().SetInt(PrefKeys::Coins, 15000);
    Click("LevelCanvas/BackMain");
    Click(MC + "/MainMenuPanel/ShopButton");
    ASSERT_EQ(SceneName(), "brenk_GunShop");
    Click(SC + "/Bottom/Next");
    Step(1);
    Click(SC + "/Bottom/Buy");
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 0);
    EXPECT_EQ(keys().GetInt("Gun1"), 1);
    Click(SC + "/Bottom/Choose");
    ASSERT_EQ(SceneName(), "brenk_Main_menu");
    EXPECT_EQ(game::Guns_Selection::g_no, 1);
    Click(MC + "/MainMenuPanel/PlayButton");
    Settle();
    Click(MC + "/LevelSelection/ModePanel/HuntingCard");
    Click(ENV + "/SnowCard");
    ASSERT_EQ(SceneName(), "brenk_LevelSelections");
    Click(Tile(SNOW, 0));
    Click(SNOW + "/Start");
    ASSERT_TRUE(FollowLoading());
    EXPECT_FALSE(game::brenk_Game_Controller::Forest);
    EXPECT_EQ(game::Guns_Selection::g_no, 1);
    // The rig carries rifle 1, and the holder fires it; rifle 0 is put away.
    Step(1);
    auto* holder = platform::FindObjectOfType<game::GunHanddle>();
    ASSERT_TRUE(holder && holder->CurrentGun);
    EXPECT_EQ(holder->CurrentGun->gameObject()->name(), "Gun1");
    EXPECT_TRUE(holder->CurrentGun->gameObject()->activeInHierarchy());
    EXPECT_TRUE(holder->CurrentGun->transform()->Find("Rifle1/Model"));
    GameObject* rifle0 = Get("PlayerRig/FPSCamera/Gun0");
    ASSERT_TRUE(rifle0);
    EXPECT_FALSE(rifle0->activeInHierarchy());
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(FirstMinute, WithTheKeyboardOnly) {
    Open("brenk_Main_menu");
    // The first arrow shows the focus on Play; Enter presses it.
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), Get(MC + "/MainMenuPanel/PlayButton"));
    Key(KeyCode::Return);
    Settle();
    ASSERT_TRUE(Shown(MC + "/LevelSelection/ModePanel"));
    Key(KeyCode::Return);  // the old focus is gone: Enter first focuses the mode card
    ASSERT_EQ(Focused(), Get(MC + "/LevelSelection/ModePanel/HuntingCard"));
    Key(KeyCode::Return);
    ASSERT_TRUE(Shown(ENV));
    Key(KeyCode::RightArrow);  // focus appears on the first card
    Key(KeyCode::RightArrow);
    ASSERT_EQ(Focused(), Get(ENV + "/SnowCard"));
    Key(KeyCode::Return);
    EXPECT_TRUE(Shown(ENV + "/ShowMsg"));
    Key(KeyCode::Escape);  // closes the message, not the chooser
    EXPECT_FALSE(Shown(ENV + "/ShowMsg"));
    EXPECT_TRUE(Shown(ENV));
    Key(KeyCode::LeftArrow);  // the focus stayed on the snow card
    ASSERT_EQ(Focused(), Get(ENV + "/ForestCard"));
    Key(KeyCode::Return);
    ASSERT_EQ(SceneName(), "brenk_LevelSelections");

    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), Get(Tile(FOREST, 0)));
    Key(KeyCode::Return);
    ASSERT_TRUE(Shown(FOREST + "/Start"));
    for (int i = 0; i < 7; ++i) Key(KeyCode::RightArrow);
    ASSERT_EQ(Focused(), Get(Tile(FOREST, 7)));
    for (int i = 0; i < 2; ++i) Key(KeyCode::DownArrow);
    // The third row starts out of the view: moving onto it scrolls it in.
    ASSERT_EQ(Focused(), Get(Tile(FOREST, 23)));
    const auto reachable = platform::FocusNavigation::Reachable();
    EXPECT_NE(std::find(reachable.begin(), reachable.end(), platform::UiSystem::Get(*engine).focused()), reachable.end());
    for (int i = 0; i < 3 && Focused() != Get(FOREST + "/Start"); ++i) Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), Get(FOREST + "/Start"));
    Key(KeyCode::Return);
    ASSERT_TRUE(FollowLoading());
    ExpectLoadingCountedToTheEnd();
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 0);

    // Esc on the list goes back to the main menu, and Esc there asks before leaving.
    Open("brenk_LevelSelections");
    Key(KeyCode::Escape);
    ASSERT_EQ(SceneName(), "brenk_Main_menu");
    Key(KeyCode::Escape);
    EXPECT_TRUE(Shown(MC + "/ExitPanel"));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown(MC + "/ExitPanel"));

    // The shop by keys: down from Play reaches it.
    keys().SetInt(PrefKeys::Coins, 15000);
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), Get(MC + "/MainMenuPanel/ShopButton"));
    Key(KeyCode::Return);
    ASSERT_EQ(SceneName(), "brenk_GunShop");
    Key(KeyCode::Return);  // focuses the next arrow
    Key(KeyCode::Return);
    Step(1);
    EXPECT_EQ(game::Guns_Selection::g_no, 1);
    Key(KeyCode::LeftArrow);
    ASSERT_EQ(Focused(), Get(SC + "/Bottom/Buy"));
    Key(KeyCode::Return);
    EXPECT_EQ(keys().GetInt("Gun1"), 1);
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 0);
}

}  // namespace
}  // namespace menutest
