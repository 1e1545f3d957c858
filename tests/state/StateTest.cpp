/*
 * Pins down the constants and small rules that the rest of the game shares: initial global state,
 * preference names, scene order and the ranges of level numbers. The tests need no engine or scene
 * and call the static members directly. Expected values are written out by hand, so a changed
 * constant fails here instead of silently missing saved data or a scene.
 */
#include <gtest/gtest.h>

#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"
#include "state/Scenes.h"

namespace {

using namespace game;

// The globals are shared by the whole process, so the first checks hold only if nothing has
// changed them before this test; the reset at the end leaves them as they were.
TEST(GlobalScripts, StartsWithItsInitialValues) {
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_FALSE(GlobalScripts::GameStarted);
  EXPECT_FALSE(GlobalScripts::timeOver);
  EXPECT_EQ(GlobalScripts::LevelNo, -1);
  EXPECT_FALSE(GlobalScripts::ShowMainMenuAdd);
  EXPECT_EQ(GlobalScripts::mainmenu_checkbt, 0);
  EXPECT_EQ(GlobalScripts::gameState, GameState::GameReady);
  EXPECT_EQ(static_cast<int>(GameState::GamePlaying), 1);
  EXPECT_EQ(GlobalScripts::damage_player, 0.0f);
  EXPECT_FALSE(GlobalScripts::HeadShot);
  EXPECT_EQ(GlobalScripts::DimndCount, 0);
  EXPECT_FALSE(GlobalScripts::currIndex);

  // Both values differ from their defaults, so the reset is visible; LevelNo must return to -1,
  // not to 0.
  GlobalScripts::CurrLevelIndex = 12;
  GlobalScripts::LevelNo = 4;
  GlobalScripts::ResetForTests();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_EQ(GlobalScripts::LevelNo, -1);
}

TEST(PrefKeys, NamesAreExact) {
  const std::pair<std::string_view, const char*> keys[] = {
      {PrefKeys::Unlocked, "Unlocked"},   {PrefKeys::Unlocked1, "Unlocked1"},
      {PrefKeys::SelectLevels, "Select_Levels"}, {PrefKeys::ModeOpen, "ModeOpen"},
      {PrefKeys::Coins, "Coins"},         {PrefKeys::Reward, "Reward"},
      {PrefKeys::IsGuns, "isGuns"},       {PrefKeys::Selection, "Selection"},
      {PrefKeys::CurrentMission, "CurrentMission"}, {PrefKeys::Pressed, "Pressed"},
      {PrefKeys::Count, "count"},         {PrefKeys::ConsentAd, "ConsentAd"},
      {PrefKeys::GameId, "GameId"},       {PrefKeys::IconNum, "IconNum"},
  };
  // Compares the characters, including case: "isGuns" and "count" start small while the others
  // start with a capital.
  for (const auto& [key, name] : keys) EXPECT_EQ(key, name);
  for (int n = PrefKeys::kFirstKeyedGun; n <= PrefKeys::kLastKeyedGun; ++n) {
    EXPECT_EQ(PrefKeys::Gun(n), "Gun" + std::to_string(n));
  }
  EXPECT_EQ(PrefKeys::Gun(1), "Gun1");
  EXPECT_EQ(PrefKeys::Gun(9), "Gun9");
}

TEST(Scenes, NamesAndBuildOrder) {
  EXPECT_EQ(Scenes::MainMenu, "brenk_Main_menu");
  EXPECT_EQ(Scenes::LevelSelections, "brenk_LevelSelections");
  EXPECT_EQ(Scenes::GamePlay, "brenk_GamePlay");
  EXPECT_EQ(Scenes::BuildOrder[Scenes::ConsentIndex], Scenes::Consent);
  EXPECT_EQ(Scenes::BuildOrder[Scenes::LoaderIndex], Scenes::Loader);
  EXPECT_EQ(Scenes::BuildOrder[Scenes::MainMenuIndex], Scenes::MainMenu);
  EXPECT_EQ(Scenes::BuildOrder[Scenes::LevelSelectionsIndex], Scenes::LevelSelections);
  EXPECT_EQ(Scenes::BuildOrder[Scenes::GamePlayIndex], Scenes::GamePlay);
  EXPECT_EQ(Scenes::BuildOrder[Scenes::GunShopIndex], Scenes::GunShop);
  EXPECT_EQ(Scenes::IndexOf("brenk_GamePlay"), Scenes::GamePlayIndex);
  // The lookup is case-sensitive and answers -1 for an unknown name.
  EXPECT_EQ(Scenes::IndexOf("brenk_gameplay"), -1);
}

// Checks both sides of each border between the kinds. The kill row equals the index up to 15 and
// is the index less 15 from 16 on, so 16 gives row 1 and 29 gives row 14. Index 30 is invalid and
// still yields row 15, so a row alone does not prove that the index is valid.
TEST(Levels, NumberingRanges) {
  struct Case {
    int index;
    Levels::Kind kind;
    bool missionObject;
    int killRow;
    bool thermal;
  };
  const Case cases[] = {
      {-1, Levels::Kind::Invalid, false, -1, false}, {0, Levels::Kind::Hunting, false, 0, true},
      {11, Levels::Kind::Hunting, false, 11, false}, {12, Levels::Kind::Hunting, false, 12, true},
      {14, Levels::Kind::Hunting, false, 14, true},  {15, Levels::Kind::Hybrid, true, 15, false},
      {16, Levels::Kind::Mission, true, 1, false},   {29, Levels::Kind::Mission, true, 14, false},
      {30, Levels::Kind::Invalid, false, 15, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Levels::KindOf(c.index), c.kind) << c.index;
    EXPECT_EQ(Levels::UsesMissionObject(c.index), c.missionObject) << c.index;
    EXPECT_EQ(Levels::KillTableRow(c.index), c.killRow) << c.index;
    EXPECT_EQ(Levels::HasThermal(c.index), c.thermal) << c.index;
  }
  // Mission objects are numbered from index 15, so 29 gives 29 - 15 = 14.
  EXPECT_EQ(Levels::MissionObjectNumber(15), 0);
  EXPECT_EQ(Levels::MissionObjectNumber(29), 14);
}

}  // namespace
