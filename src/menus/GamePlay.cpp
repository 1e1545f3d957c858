/*
 * Hands a fixed scene name to the scene manager.
 */
#include "menus/GamePlay.h"

#include "platform/scene/SceneManager.h"

namespace game {

void GamePlay::GoMain() { platform::SceneManager::LoadScene(std::string("mainMenu")); }

}  // namespace game
