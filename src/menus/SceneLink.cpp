/*
 * Load does nothing while the scene name is empty, so an unconfigured link is harmless.
 */
#include "menus/SceneLink.h"

#include "platform/scene/SceneManager.h"

namespace game {

void SceneLink::Load() {
    if (!scene.empty()) platform::SceneManager::LoadScene(scene);
}

}  // namespace game
