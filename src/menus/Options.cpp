/*
 * Three parameterless handlers, each loading one fixed scene by name, since a button binding needs
 * no argument this way.
 */
#include "menus/Options.h"

#include "platform/scene/SceneManager.h"

namespace game {

void Options::GoToTiltScene() { platform::SceneManager::LoadScene(std::string("tilt")); }
void Options::GoToButtonScene() { platform::SceneManager::LoadScene(std::string("button")); }
void Options::GoToMenuScene() { platform::SceneManager::LoadScene(std::string("Menu")); }

}  // namespace game
