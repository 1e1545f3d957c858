#pragma once
// Weather around the player: keeps a weather emitter (rain, snowfall) on the camera that draws the
// world, fills a box of `volume` around it with the emitter's particles at once, lets them fall at
// `fallSpeed` drifting with `wind`, and brings every one that leaves the box back in on the far
// side. So the weather fills the view at every position and height, and the player walks through it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace platform {
class Camera;
}

namespace game {

class WeatherAnchor : public platform::Behaviour {
public:
    platform::Vector3 offset{0.f, 0.f, 0.f};
    // Metres of weather around the camera (x across, y up, z along); zero keeps only the follow.
    platform::Vector3 volume{0.f};
    platform::Vector3 wind{0.f};  // m/s of sideways drift
    float fallSpeed = 1.f;        // m/s straight down

    void OnEnable() override { filled_ = false; }
    void LateUpdate() override;

    static platform::Camera* Eye();
    // Which way and how fast the weather moves.
    platform::Vector3 Motion() const { return wind + platform::Vector3(0.f, -fallSpeed, 0.f); }

    static void Reflect(platform::TypeBuilder<WeatherAnchor>& t) {
        t.field("offset", &WeatherAnchor::offset)
            .field("volume", &WeatherAnchor::volume)
            .field("wind", &WeatherAnchor::wind)
            .field("fallSpeed", &WeatherAnchor::fallSpeed);
    }

private:
    static constexpr unsigned kSeed = 20231u;  // the flakes' own pattern, the same every run
    void Fill(platform::Vector3 centre);
    bool filled_ = false;
};

}  // namespace game
