#include "platform/render/ColorTintEffect.h"

#include "platform/render/Renderer.h"

namespace platform {

void ColorTintEffect::Apply(Renderer& renderer, RenderTarget target) const {
  renderer.applyColorTint(target, {multiply.r, multiply.g, multiply.b}, {add.r, add.g, add.b});
}

}  // namespace platform
