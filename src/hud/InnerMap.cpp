#include "hud/InnerMap.h"

#include <algorithm>
#include <cmath>

namespace game {

float InnerMap::getMapRadius() {
    if (!_innerMapRect) _innerMapRect = GetComponent<platform::UiRect>();
    platform::UiRect* r = _innerMapRect.get();
    if (!r) return 0.f;
    // Before the first layout the rectangle is its size around the pivot.
    const platform::Rect rect = r->laidOut() ? r->rect()
                                              : platform::Rect{-r->pivot.x * r->sizeDelta.x, -r->pivot.y * r->sizeDelta.y,
                                                               r->sizeDelta.x, r->sizeDelta.y};
    return std::min(std::fabs(rect.x), std::fabs(rect.y));
}

}  // namespace game
