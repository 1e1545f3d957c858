#include "hud/brenk_GamePlay_UI_Handler.h"

namespace game {

void brenk_GamePlay_UI_Handler::Reflect(platform::TypeBuilder<brenk_GamePlay_UI_Handler>& t) {
    t.field("hitText", &brenk_GamePlay_UI_Handler::hitText)
        .field("ScoreText", &brenk_GamePlay_UI_Handler::ScoreText)
        .method("text_off", &brenk_GamePlay_UI_Handler::text_off)
        .method("Complete_level", &brenk_GamePlay_UI_Handler::Complete_level)
        .method("Level_Failed", &brenk_GamePlay_UI_Handler::Level_Failed);
}

void brenk_GamePlay_UI_Handler::Awake() { instance = this; }

void brenk_GamePlay_UI_Handler::hitText_Off() { Invoke("text_off", kRatingSeconds); }

void brenk_GamePlay_UI_Handler::text_off() {
    if (hitText) hitText->SetActive(false);
    if (ScoreText) ScoreText->SetActive(false);
}

void brenk_GamePlay_UI_Handler::Complete_level() {
    spdlog::info("brenk_GamePlay_UI_Handler: Complete_level (no level end yet)");
}

}  // namespace game
