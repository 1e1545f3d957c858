#include "hud/HudTypes.h"

#include "hud/ScoreManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterHudTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterUiTypes();
    using platform::Behaviour;
    platform::RegisterType<brenk_GamePlay_UI_Handler, Behaviour>("brenk_GamePlay_UI_Handler");
    platform::RegisterType<ScoreManager, Behaviour>("ScoreManager");
}

}  // namespace game
