// Turning the player's view and choosing the scope's zoom, for the pictures of the gameplay scene.
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"

namespace gameshots {

inline float Wrap180(float deg) {
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0.f) deg += 360.f;
    return deg - 180.f;
}

// Turns the view straight onto `point` (the view's targets too, so it does not ease).
inline void TurnTo(game::FPSController& fps, platform::Camera& eye, platform::Vector3 point) {
    using namespace platform;
    const Vector3 want = Normalized(point - eye.transform()->position());
    const Vector3 have = eye.transform()->forward();
    fps.rotationX += Wrap180(Mathf::Rad2Deg * (std::atan2(want.x, want.z) - std::atan2(have.x, have.z)));
    fps.rotationXtemp = fps.rotationX;
    fps.rotationY += Mathf::Rad2Deg * (std::asin(std::clamp(want.y, -1.f, 1.f)) - std::asin(std::clamp(have.y, -1.f, 1.f)));
    fps.rotationYtemp = fps.rotationY;
}

// The widest zoom step whose view at `distance` is no taller than `height` metres (an animal at
// 9 m makes a good part of the picture).
inline int ZoomStepFor(const game::Gun& gun, float distance, float height = 9.f) {
    using namespace platform;
    const int n = static_cast<int>(gun.ZoomFOVLists.size());
    for (int i = 0; i < n; ++i) {
        const float viewHeight = 2.f * distance * std::tan(0.5f * gun.ZoomFOVLists[static_cast<size_t>(i)] * Mathf::Deg2Rad);
        if (viewHeight <= height) return i;
    }
    return std::max(0, n - 1);
}

}  // namespace gameshots
