#pragma once
// A render component the render system draws itself (lines, trails,
// particles, instanced meshes, terrain) rather than as one mesh. It joins the
// system with RenderSystem::Add(Drawable*) while enabled.
//
// Per camera that sees its object's layer: Cull, and if that passes, Draw
// between the camera's begin and end — opaque drawables in their turn among
// the opaque draws, transparent ones after the transparent meshes, back to front.

#include "platform/render/RenderView.h"

namespace platform {

class Behaviour;
class Renderer;
class RenderSystem;

// The turns of the opaque draws, nearest first within each: what covers the ground (meshes and
// instances), then the ground (most of the view's pixels, so the rasterizer skips what the first
// turn hides), then alpha cut-outs (their discards spoil early depth rejection, so the world
// drawn before them hides as much of them as it can).
enum class OpaqueTurn { Cover, Ground, Cutout };

class Drawable {
 public:
  virtual ~Drawable() = default;
  // The component this is; its object's layer and active state decide if it draws.
  virtual Behaviour& drawableOwner() = 0;
  virtual bool drawsTransparent() const = 0;
  virtual OpaqueTurn opaqueTurn() const { return OpaqueTurn::Cover; }
  // False when nothing of it is in view; `distance` orders transparent draws.
  virtual bool Cull(const RenderView& view, float& distance) = 0;
  // Draws what the last Cull with this view kept.
  virtual void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) = 0;
  virtual void DrawShadowCasters(Renderer& renderer, RenderSystem& system) {}
  // Frees GPU copies the drawable made itself; `renderer` is null when they
  // belong to a renderer that is gone (forget them without freeing).
  virtual void ReleaseGpu(Renderer* renderer) {}
};

}  // namespace platform
