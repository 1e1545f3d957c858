/*
 * Turns the radar arrow to an absolute screen angle by cancelling the turns of its UI parents.
 */
#include "hud/MapArrow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace game {

float ParentUiRotation(const platform::Transform* t) {
    float sum = 0.f;
    // Starts at the parent, so the rotation of t itself is not counted.
    for (platform::Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* r = p->gameObject()->GetComponent<platform::UiRect>()) sum += r->rotation;
    return sum;
}

void MapArrow::rotate(float degrees) {
    if (!_arrowRect) _arrowRect = GetComponent<platform::UiRect>();
    // With parents turned 30 degrees in total and 90 asked for, the arrow gets 60.
    if (platform::UiRect* r = _arrowRect.get()) r->rotation = degrees - ParentUiRotation(transform());
}

}  // namespace game
