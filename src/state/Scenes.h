#pragma once

#include <array>
#include <string_view>

namespace game {

// Scene names and their build order (content/build.json must list them in
// this order).
struct Scenes {
  Scenes() = delete;

  static constexpr std::string_view Consent = "brenk_Consent";
  static constexpr std::string_view Loader = "brenk_Loader";
  static constexpr std::string_view MainMenu = "brenk_Main_menu";
  static constexpr std::string_view LevelSelections = "brenk_LevelSelections";
  static constexpr std::string_view GamePlay = "brenk_GamePlay";
  static constexpr std::string_view GunShop = "brenk_GunShop";

  static constexpr int ConsentIndex = 0;  // start-up consent and splash
  static constexpr int LoaderIndex = 1;   // start-up loader, leads to the main menu
  static constexpr int MainMenuIndex = 2;
  static constexpr int LevelSelectionsIndex = 3;
  static constexpr int GamePlayIndex = 4;
  static constexpr int GunShopIndex = 5;

  static constexpr std::array<std::string_view, 6> BuildOrder{
      Consent, Loader, MainMenu, LevelSelections, GamePlay, GunShop};

  // Build index of a scene name, or -1.
  static constexpr int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < BuildOrder.size(); ++i) {
      if (BuildOrder[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace game
