#pragma once

namespace game {

// Level numbering, shared by both environments: 0..14 hunting levels,
// 15 a hybrid (hunting text, first prebuilt mission), 16..29 missions.
struct Levels {
  Levels() = delete;

  static constexpr int kFirstHunting = 0;
  static constexpr int kLastHunting = 14;
  static constexpr int kHybrid = 15;
  static constexpr int kFirstMission = 16;
  static constexpr int kLastMission = 29;
  static constexpr int kCount = 30;

  enum class Kind { Hunting, Hybrid, Mission, Invalid };

  static constexpr Kind KindOf(int index) {
    if (index >= kFirstHunting && index <= kLastHunting) return Kind::Hunting;
    if (index == kHybrid) return Kind::Hybrid;
    if (index >= kFirstMission && index <= kLastMission) return Kind::Mission;
    return Kind::Invalid;
  }
  static constexpr bool IsHunting(int index) { return KindOf(index) == Kind::Hunting; }
  static constexpr bool IsHybrid(int index) { return index == kHybrid; }
  static constexpr bool IsMission(int index) { return KindOf(index) == Kind::Mission; }
  // The level controller spawns animals itself only in hunting levels;
  // 15 and up activate a prebuilt mission level object.
  static constexpr bool UsesMissionObject(int index) { return index >= kHybrid && index <= kLastMission; }
  // Number of the prebuilt mission level object (0 for the hybrid level).
  static constexpr int MissionObjectNumber(int index) { return index - kHybrid; }
  // Row of the kill-target table: the index for 0..15, index - 15 above.
  static constexpr int KillTableRow(int index) { return index <= kHybrid ? index : index - kHybrid; }
  // Levels that offer the thermal view.
  static constexpr bool HasThermal(int index) { return index == 0 || (index >= 12 && index <= 14); }
};

}  // namespace game
