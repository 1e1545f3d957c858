/*
 * Repeats the header's initial values by hand, so a default changed there must be changed here
 * too.
 */
#include "state/GlobalScripts.h"

namespace game {

void GlobalScripts::ResetForTests() {
  CurrLevelIndex = 0;
  GameStarted = false;
  timeOver = false;
  LevelNo = -1;
  ShowMainMenuAdd = false;
  mainmenu_checkbt = 0;
  gameState = GameState::GameReady;
  damage_player = 0.0f;
  HeadShot = false;
  DimndCount = 0;
  currIndex = false;
}

}  // namespace game
