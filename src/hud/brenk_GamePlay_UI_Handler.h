#pragma once
// The gameplay HUD. For now it holds what the shot and the kills reach for: the live instance, the
// two rating labels and their timed hiding, the win check run on each counted kill, and the level
// failure of the timer's time-out and the player's death.
#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace game {

class brenk_GamePlay_UI_Handler : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_GamePlay_UI_Handler> instance;
    // How long a shot's rating stays on screen.
    static constexpr float kRatingSeconds = 2.5f;

    platform::Ref<platform::GameObject> hitText;
    platform::Ref<platform::GameObject> ScoreText;

    void Awake() override;

    // Hides the rating labels kRatingSeconds later.
    void hitText_Off();
    void text_off();
    // The win check, run each time a kill is counted.
    void Complete_level();
    void Level_Failed() { spdlog::info("brenk_GamePlay_UI_Handler: Level_Failed (no HUD yet)"); }

    static void Reflect(platform::TypeBuilder<brenk_GamePlay_UI_Handler>& t);
};

}  // namespace game
