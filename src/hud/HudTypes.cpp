/*
 * Makes the text, score, key-label and scene-switching components known to the type registry under
 * fixed names. The platform's own types go in first, then each component is registered with
 * Behaviour as its base.
 */
#include "hud/HudTypes.h"

#include "hud/AutoType.h"
#include "hud/LiveScene.h"
#include "hud/BoundKeyLabel.h"
#include "hud/KeyHints.h"
#include "hud/ScoreManager.h"
#include "hud/ThermalCamView.h"
#include "hud/Typing.h"
#include "hud/TypingText.h"
#include "hud/UITextTypeWriter.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterHudTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterRenderTypes();
    platform::RegisterUiTypes();
    platform::RegisterAudioTypes();
    using platform::Behaviour;
    // Each string is spelled exactly like its class, including the lower-case start here. A new
    // component needs its header included above and a line in this list; its own Reflect then
    // names the fields it exposes.
    platform::RegisterType<brenk_GamePlay_UI_Handler, Behaviour>("brenk_GamePlay_UI_Handler");
    platform::RegisterType<TypingText, Behaviour>("TypingText");
    platform::RegisterType<UITextTypeWriter, Behaviour>("UITextTypeWriter");
    platform::RegisterType<AutoType, Behaviour>("AutoType");
    platform::RegisterType<Typing, Behaviour>("Typing");
    platform::RegisterType<LiveScene, Behaviour>("LiveScene");
    platform::RegisterType<ThermalCamView, Behaviour>("ThermalCamView");
    platform::RegisterType<ScoreManager, Behaviour>("ScoreManager");
    platform::RegisterType<KeyHints, Behaviour>("KeyHints");
    platform::RegisterType<BoundKeyLabel, Behaviour>("BoundKeyLabel");
}

}  // namespace game
