#pragma once
// The gameplay HUD is not built yet. This holds only what the shot rating reaches for: the live
// instance, the two rating labels and the call that hides them later.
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
};

}  // namespace game
