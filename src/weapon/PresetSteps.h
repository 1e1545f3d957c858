#pragma once
// Points the camera presets place the action camera at.
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game {

// Beside and behind a bullet (or any object): its right × zoom, back along it by k × zoom.
inline platform::Vector3 Behind(const platform::Transform& t, float k, float zoom) {
    return t.position() + t.right() * zoom - t.forward() * (k * zoom);
}

}  // namespace game
