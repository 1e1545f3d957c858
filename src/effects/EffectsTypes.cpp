/*
 * Puts the planar mirror in the type registry as a Behaviour, after the core and render types.
 */
#include "effects/EffectsTypes.h"

#include "effects/Reflection.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderRegistry.h"

namespace game {

void RegisterEffectsTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterRenderTypes();
    platform::RegisterType<Reflection, platform::Behaviour>("Reflection");
}

}  // namespace game
