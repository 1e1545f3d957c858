/*
 * Registers the radar's parts and the small standalone widgets with the type registry. Platform
 * types come first, since the widgets hold references to images, rectangles, particle systems,
 * animations and audio sources. The components follow, each with Behaviour as its base and a name
 * spelled like its class.
 */
#include "hud/HudWidgetTypes.h"

#include "hud/BreathGauge.h"
#include "hud/DestroyObject.h"
#include "hud/EffectsManager.h"
#include "hud/HideIcon.h"
#include "hud/InnerMap.h"
#include "hud/MapArrow.h"
#include "hud/MapCanvasController.h"
#include "hud/MapMarker.h"
#include "hud/MarkerGroup.h"
#include "hud/MiniMap.h"
#include "hud/ObjectivePointer.h"
#include "hud/RotateArrow.h"
#include "hud/ShiningItem.h"
#include "hud/fillerimg.h"
#include "hud/fillimage.h"
#include "hud/fpsDisplay.h"
#include "hud/testingarray.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterHudWidgetTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterRenderTypes();
    platform::RegisterUiTypes();
    // DestroyObject refers to an Animation, which is why this list includes the animation types.
    platform::RegisterAnimTypes();
    // EffectsManager needs these for its audio source and sound clips.
    platform::RegisterAudioTypes();
    using platform::Behaviour;
    platform::RegisterType<MapCanvasController, Behaviour>("MapCanvasController");
    // InnerMap, MarkerGroup, MapArrow and RotateArrow declare no Reflect of their own, so they
    // name no fields here.
    platform::RegisterType<InnerMap, Behaviour>("InnerMap");
    platform::RegisterType<MarkerGroup, Behaviour>("MarkerGroup");
    platform::RegisterType<MapArrow, Behaviour>("MapArrow");
    platform::RegisterType<MapMarker, Behaviour>("MapMarker");
    platform::RegisterType<MiniMap, Behaviour>("MiniMap");
    platform::RegisterType<ObjectivePointer, Behaviour>("ObjectivePointer");
    platform::RegisterType<RotateArrow, Behaviour>("RotateArrow");
    platform::RegisterType<ShiningItem, Behaviour>("ShiningItem");
    platform::RegisterType<fillimage, Behaviour>("fillimage");
    // BreathGauge works on the bar object that carries a fillimage, so a scene using the gauge
    // needs both types.
    platform::RegisterType<BreathGauge, Behaviour>("BreathGauge");
    platform::RegisterType<fillerimg, Behaviour>("fillerimg");
    platform::RegisterType<fpsDisplay, Behaviour>("fpsDisplay");
    platform::RegisterType<EffectsManager, Behaviour>("EffectsManager");
    platform::RegisterType<HideIcon, Behaviour>("HideIcon");
    platform::RegisterType<DestroyObject, Behaviour>("DestroyObject");
    platform::RegisterType<testingarray, Behaviour>("testingarray");
}

}  // namespace game
