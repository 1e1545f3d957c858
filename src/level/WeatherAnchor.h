#pragma once
// Keeps a weather emitter (rain, snowfall) above the camera that draws the
// world, so the weather falls around the player wherever they walk.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace game {

class WeatherAnchor : public platform::Behaviour {
public:
    platform::Vector3 offset{0.f, 12.f, 0.f};

    void LateUpdate() override;

    static void Reflect(platform::TypeBuilder<WeatherAnchor>& t) { t.field("offset", &WeatherAnchor::offset); }
};

}  // namespace game
