#include "hud/brenk_GamePlay_UI_Handler.h"

#include <spdlog/spdlog.h>

namespace game {

void brenk_GamePlay_UI_Handler::hitText_Off() { spdlog::info("brenk_GamePlay_UI_Handler.hitText_Off: no HUD yet"); }

}  // namespace game
