#pragma once
// A full-screen colour tint on a camera, applied right after that camera
// draws: every pixel of its target becomes pixel * multiply + add (alpha of
// the colours is ignored). multiply can darken, not brighten: the renderer
// blends with it as a constant, which GL clamps to [0, 1]; brighten with add.
// Several on one camera apply in component order.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Renderer;

class ColorTintEffect : public Behaviour {
 public:
  Color multiply = Color::white();
  Color add = Color::black();

  void Apply(Renderer& renderer, RenderTarget target) const;

  static void Reflect(TypeBuilder<ColorTintEffect>& t) {
    t.field("multiply", &ColorTintEffect::multiply).field("add", &ColorTintEffect::add);
  }
};

}  // namespace platform
