/*
 * Keeps a picture's size on the CPU and creates its GPU copy only when handle() or colorTexture()
 * asks. Each copy carries the generation of the renderer that made it; on a mismatch the handle is
 * forgotten, not destroyed. Objects register in a shared set that ReleaseAll walks.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <unordered_set>

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
// Live render textures, so a renderer going away can take their GPU copies with it.
std::unordered_set<RenderTexture*>& live() {
  static std::unordered_set<RenderTexture*> s;
  return s;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(depth) {
  live().insert(this);
}

RenderTexture::~RenderTexture() {
  Release();
  live().erase(this);
}

// Must run while the old renderer and its generation are still current, or Release only forgets
// the handles.
void RenderTexture::ReleaseAll() {
  for (RenderTexture* t : live()) t->Release();
}

void RenderTexture::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (handle_ && gpuGeneration_ == RenderSystem::gpuGeneration() && RenderSystem::gpu()) {
    // A failed resize drops the copy, so the next handle() creates one at the new size.
    if (!RenderSystem::gpu()->resizeRenderTexture(handle_, width_, height_)) Release();
  }
}

void RenderTexture::Release() {
  if (handle_ && gpuGeneration_ == RenderSystem::gpuGeneration())
    if (Renderer* r = RenderSystem::gpu()) r->destroy(handle_);
  handle_ = {};
}

RenderTextureHandle RenderTexture::handle() {
  Renderer* r = RenderSystem::gpu();
  if (!r) return {};
  if (gpuGeneration_ != RenderSystem::gpuGeneration()) handle_ = {};  // made by a renderer that is gone
  if (!handle_) {
    handle_ = r->createRenderTexture(width_, height_);
    gpuGeneration_ = RenderSystem::gpuGeneration();
  }
  return handle_;
}

TextureHandle RenderTexture::colorTexture() {
  const RenderTextureHandle h = handle();
  // A non-null h implies an attached renderer, so gpu() needs no check.
  return h ? RenderSystem::gpu()->renderTextureColor(h) : TextureHandle{};
}

}  // namespace platform
