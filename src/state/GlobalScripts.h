#pragma once

namespace game {

enum class GameState { GameReady = 0, GamePlaying = 1 };

// Values shared between scenes for the life of the process. They keep their
// values across scene loads; only their named writers change them.
class GlobalScripts {
 public:
  GlobalScripts() = delete;

  // Index of the level being chosen or played.
  static inline int CurrLevelIndex = 0;
  // The level clock runs only while this is true.
  static inline bool GameStarted = false;
  // The level has ended; its clock is stopped for good.
  static inline bool timeOver = false;

  // Declared for the screens but driving no behaviour.
  static inline int LevelNo = -1;
  static inline bool ShowMainMenuAdd = false;
  static inline int mainmenu_checkbt = 0;
  static inline GameState gameState = GameState::GameReady;
  static inline float damage_player = 0.0f;
  static inline bool HeadShot = false;
  static inline int DimndCount = 0;
  static inline bool currIndex = false;

  // Puts every static back to its start-of-process value (tests only).
  static void ResetForTests();
};

}  // namespace game
