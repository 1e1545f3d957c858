#pragma once
// Placeholder for the in-level HUD: only the live-instance handle and the
// level-failure entry the level timer calls. The HUD itself comes later.
#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class brenk_GamePlay_UI_Handler : public platform::Behaviour {
public:
    static inline platform::Ref<brenk_GamePlay_UI_Handler> instance;

    void Level_Failed() { spdlog::info("brenk_GamePlay_UI_Handler: Level_Failed (no HUD yet)"); }
};

}  // namespace game
