#pragma once
// An offscreen picture a camera draws into and materials read from. It has
// its size in every run; the GPU copy is made on first use when a GPU exists
// and follows size changes.

#include <memory>

#include "platform/render/RenderTypes.h"

namespace platform {

class Renderer;

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depth = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24) {
    return std::make_shared<RenderTexture>(width, height, depth);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  // Sizes below 1 become 1.
  void SetSize(int width, int height);
  // Frees the GPU copy (made again on next use).
  void Release();

  // The GPU copy in the attached renderer (null when there is none).
  RenderTextureHandle handle();
  // Its colour buffer for materials ("_ReflectionTex").
  TextureHandle colorTexture();

  // Frees the GPU copy of every render texture (before the renderer changes).
  static void ReleaseAll();

 private:
  int width_, height_, depth_;
  RenderTextureHandle handle_;
  std::uint64_t gpuGeneration_ = 0;  // which attached renderer made handle_
};

}  // namespace platform
