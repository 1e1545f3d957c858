/*
 * Passes the tint to the renderer with multiply held to [0, 1] per channel and negative add raised
 * to zero.
 */
#include "platform/render/ColorTintEffect.h"

#include "platform/render/Renderer.h"

namespace platform {

void ColorTintEffect::Apply(Renderer& renderer, RenderTarget target) const {
  const glm::vec3 m = glm::clamp(glm::vec3(multiply.r, multiply.g, multiply.b), 0.0f, 1.0f);
  renderer.applyColorTint(target, m, glm::max(glm::vec3(add.r, add.g, add.b), 0.0f));
}

}  // namespace platform
