#pragma once

#include <string>
#include <string_view>

namespace game {

// Names of the saved-progress keys. Keys are case-sensitive; all hold ints
// except GameId, which holds a string.
struct PrefKeys {
  PrefKeys() = delete;

  static constexpr std::string_view Unlocked = "Unlocked";        // forest progress
  static constexpr std::string_view Unlocked1 = "Unlocked1";      // snow progress
  static constexpr std::string_view SelectLevels = "Select_Levels";  // 0 forest list, 1 snow list
  static constexpr std::string_view ModeOpen = "ModeOpen";
  static constexpr std::string_view Coins = "Coins";
  static constexpr std::string_view Reward = "Reward";
  static constexpr std::string_view IsGuns = "isGuns";
  static constexpr std::string_view Selection = "Selection";      // which player rig
  static constexpr std::string_view CurrentMission = "CurrentMission";
  static constexpr std::string_view Pressed = "Pressed";
  static constexpr std::string_view Count = "count";
  static constexpr std::string_view ConsentAd = "ConsentAd";      // 1 = consent given
  static constexpr std::string_view GameId = "GameId";            // string: picture file prefix
  static constexpr std::string_view IconNum = "IconNum";
  static constexpr std::string_view KillCamOff = "KillCamOff";    // 1: no kill cam after a follow shot
  static constexpr std::string_view SoundOff = "SoundOff";        // 1 while the settings have sound off
  static constexpr std::string_view MusicOff = "MusicOff";        // 1 while the settings have the menus' music off
  static constexpr std::string_view ShowFps = "ShowFps";          // 1: the frame-time read-out shows
  static constexpr std::string_view KillCamStyle = "KillCamStyle";  // action-camera preset of a shot; 0 the kill cam
  static constexpr std::string_view RenderScale = "RenderScale";  // per cent of the screen the 3D view draws at; 0 all

  // Rifles 1..9 have an ownership key "Gun1".."Gun9"; rifle 0 needs none.
  static constexpr int kFirstKeyedGun = 1;
  static constexpr int kLastKeyedGun = 9;
  // "Gun<n>"; n outside 1..9 still gives "Gun<n>", which nothing writes.
  static std::string Gun(int n);

  // Tells the store how each key merges and what range it reads in (once, before any store opens).
  static void DeclareRules();
};

}  // namespace game
