/*
 * Passes a fixed scene name straight to SceneManager, without a click sound.
 */
#include "menus/MainMenu.h"

#include "platform/scene/SceneManager.h"

namespace game {

void MainMenu::Selection() { platform::SceneManager::LoadScene(std::string("Selection")); }

}  // namespace game
