#pragma once
// The gameplay HUD is not built yet. This holds only what the shot rating and the level
// timer reach for: the live instance, the two rating labels, the call that hides them later,
// and the level-failure entry of the timer's time-out.
#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class brenk_GamePlay_UI_Handler : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_GamePlay_UI_Handler> instance;

    platform::Ref<platform::GameObject> hitText;
    platform::Ref<platform::GameObject> ScoreText;

    void hitText_Off();
    void Level_Failed() { spdlog::info("brenk_GamePlay_UI_Handler: Level_Failed (no HUD yet)"); }
};

}  // namespace game
