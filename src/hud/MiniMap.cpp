/*
 * Copies the player's x and z on each fixed update, leaving its own y alone.
 */
#include "hud/MiniMap.h"

namespace game {

void MiniMap::FixedUpdate() {
    platform::Transform* p = player.get();
    if (!p) return;
    const platform::Vector3 at = p->position();
    transform()->SetPosition({at.x, transform()->position().y, at.z});
}

}  // namespace game
