/*
 * Rolls its object by 1000 times deltaTime each frame: 20 for a deltaTime of 0.02.
 */
#include "weapon/bulletRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void bulletRotate::Update() {
    transform()->Rotate(platform::Vec::forward, 1000.f * platform::Time::deltaTime, platform::Space::Self);
}

}  // namespace game
