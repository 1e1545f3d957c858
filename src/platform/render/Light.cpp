/*
 * Registers the light with the engine's render system while it is enabled, and removes it
 * afterwards.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void Light::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(this); }

void Light::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

}  // namespace platform
