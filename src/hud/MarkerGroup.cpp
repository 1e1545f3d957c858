/*
 * Looks up its rectangle on first use and keeps the reference.
 */
#include "hud/MarkerGroup.h"

namespace game {

platform::UiRect* MarkerGroup::rect() {
    if (!_rectTransform) _rectTransform = GetComponent<platform::UiRect>();
    return _rectTransform.get();
}

}  // namespace game
