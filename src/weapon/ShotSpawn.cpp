/*
 * Instantiates a template at the given pose and activates the copy only if it came out inactive; a
 * null copy is returned as null.
 */
#include "weapon/ShotSpawn.h"

#include "platform/core/Engine.h"

namespace game {

platform::GameObject* SpawnFromTemplate(const platform::GameObject& templ, platform::Vector3 position,
                                        platform::Quaternion rotation) {
    platform::GameObject* go = platform::Instantiate(&templ, position, rotation);
    if (go && !go->activeSelf()) go->SetActive(true);
    return go;
}

}  // namespace game
