/*
 * Each frame sets its object to the main camera's position plus offset; without a camera it stays
 * put.
 */
#include "level/WeatherAnchor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

void WeatherAnchor::LateUpdate() {
    if (platform::Camera* cam = platform::Camera::main())
        transform()->SetPosition(cam->transform()->position() + offset);
}

}  // namespace game
