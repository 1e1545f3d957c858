/*
 * Copies the bullet template into the scene; without a template, fire() does nothing.
 */
#include "weapon/fireOn.h"

#include "platform/core/Engine.h"
#include "weapon/ShotSpawn.h"

namespace game {

void fireOn::fire() {
    if (bullet) SpawnFromTemplate(*bullet, transform()->position(), platform::IdentityRotation());
}

}  // namespace game
