#pragma once
// The frame-time read-out, small in the bottom-left corner: "20.0 ms (50 fps)" of real time.
// It shows while the saved
// setting "ShowFps" is 1; F3 on desktop switches it (and saves the choice).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "state/Keys.h"

namespace game {

class fpsDisplay : public platform::Behaviour {
public:
    static constexpr std::string_view kShowKey = PrefKeys::ShowFps;

    void Update() override;
    void OnGUI() override;

    // The text for a smoothed frame time in seconds.
    static std::string Format(float deltaTime);
    float smoothedDeltaTime() const { return deltaTime; }
    static bool Shown();

private:
    float deltaTime = 0.f;
};

}  // namespace game
