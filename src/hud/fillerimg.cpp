/*
 * Adds a tenth of each frame's seconds to the fill, capped at 1.
 */
#include "hud/fillerimg.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace game {

void fillerimg::Update() {
    if (platform::Image* i = img.get()) i->fillAmount = std::min(1.f, i->fillAmount + platform::Time::deltaTime / 10.f);
}

}  // namespace game
