#pragma once
// An OpenGL 3.3 core context: offscreen (EGL surfaceless, drawing into the
// context's own framebuffer) or attached to an SDL2 window. Creation failure
// returns null and a message; it never aborts.

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform {

class GpuContext {
 public:
  ~GpuContext();
  GpuContext(const GpuContext&) = delete;
  GpuContext& operator=(const GpuContext&) = delete;

  // Headless GPU: EGL on Mesa's surfaceless platform, frames go to an FBO of
  // the given size ("the screen" of this context).
  static std::unique_ptr<GpuContext> createOffscreen(int width, int height, std::string& error);

  // Call before SDL_CreateWindow (with SDL_WINDOW_OPENGL): asks for a 3.3 core,
  // depth-buffered, double-buffered pixel format.
  static void prepareSdlWindowAttributes();
  // Attaches a context to a window made with SDL_WINDOW_OPENGL.
  static std::unique_ptr<GpuContext> createForWindow(SDL_Window* window, std::string& error);

  bool makeCurrent();
  // Window: swaps buffers. Offscreen: flushes.
  void present();
  // Waits until the GPU has finished every command (benchmarks, read-back).
  void finish();
  void setVsync(bool on);

  bool offscreen() const { return window_ == nullptr; }
  // Size of the screen target in pixels (window drawable or offscreen FBO).
  glm::ivec2 screenSize() const;
  // Offscreen only: reallocates the screen FBO.
  bool resizeOffscreen(int width, int height);
  // GL name of the screen framebuffer (0 for a window).
  unsigned screenFramebuffer() const { return screenFbo_; }
  const std::string& rendererName() const { return rendererName_; }

 private:
  GpuContext() = default;
  bool createScreenFbo(int width, int height, std::string& error);
  void destroyScreenFbo();

  // EGL objects kept as void* so this header stays free of EGL.
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;

  unsigned screenFbo_ = 0;
  unsigned screenColor_ = 0;
  unsigned screenDepth_ = 0;
  glm::ivec2 offscreenSize_{0};
  std::string rendererName_;
};

}  // namespace platform
