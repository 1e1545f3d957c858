#include "platform/app/EngineTypes.h"

#include "platform/ai/AiTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterAssetLoaders();  // through the default cache over the content roots
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAiTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterInputTypes();
    RegisterUiTypes();  // after render: it plugs the UI into each world's render step
}

}  // namespace platform
