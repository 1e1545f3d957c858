/*
 * Checks how GPU contexts are created, resized, drawn to and torn down, first offscreen and then
 * through an SDL window. A refused request comes back empty with its reason in the error string,
 * which the tests search, print or use as a skip message. Where the machine offers no device or GL
 * window, the tests skip instead of failing.
 */
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/GpuContext.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

TEST(GpuContextTest, BadRequestsAreErrorsNotCrashes) {
  std::string error;
  EXPECT_FALSE(GpuContext::createOffscreen(0, 100, error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  EXPECT_FALSE(GpuContext::createForWindow(nullptr, error));
  EXPECT_NE(error.find("no window"), std::string::npos) << error;
}

TEST(GpuContextTest, OffscreenContextsCoexistAndResize) {
  std::string error;
  auto a = GpuContext::createOffscreen(64, 48, error);
  if (!a) GTEST_SKIP() << "no EGL device: " << error;
  // The first context proved a device exists, so a failure here fails the test instead of skipping
  // it.
  auto b = GpuContext::createOffscreen(32, 32, error);
  ASSERT_TRUE(b) << error;
  EXPECT_TRUE(a->offscreen());
  EXPECT_EQ(a->screenSize(), glm::ivec2(64, 48));
  EXPECT_NE(a->rendererName().find("."), std::string::npos);
  ASSERT_TRUE(a->makeCurrent());
  EXPECT_TRUE(a->resizeOffscreen(100, 50));
  EXPECT_EQ(a->screenSize(), glm::ivec2(100, 50));
  auto renderer = Renderer::create(*a, error);
  ASSERT_TRUE(renderer) << error;
  CameraSetup cam;
  cam.background = {0, 1, 0, 1};
  renderer->beginFrame();
  renderer->beginCamera(cam);
  renderer->endCamera();
  const ImageRgba8 img = renderer->readPixels(RenderTarget::screen());
  ASSERT_EQ(img.width, 100);
  // The last pixel of the 100 by 50 image lies outside the earlier 64 by 48, so green here shows
  // that the clear covered the resized target.
  EXPECT_EQ(img.at(99, 49), glm::u8vec4(0, 255, 0, 255));
  renderer.reset();
  ASSERT_TRUE(a->makeCurrent());
  b.reset();  // destroying one context leaves the other current and usable
  EXPECT_TRUE(a->resizeOffscreen(20, 20));
  EXPECT_EQ(a->screenSize(), glm::ivec2(20, 20));
}

// The window path, through SDL's display-less video driver where it offers GL.
TEST(GpuContextTest, WindowContextThroughSdl) {
  // Must precede SDL_Init, which picks the video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
  GpuContext::prepareSdlWindowAttributes();
  SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    // Copied before SDL_Quit, since later SDL calls may overwrite the message.
    const std::string why = SDL_GetError();
    SDL_Quit();
    GTEST_SKIP() << "no GL window: " << why;
  }
  std::string error;
  SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (plain) {
    EXPECT_FALSE(GpuContext::createForWindow(plain, error));
    EXPECT_NE(error.find("SDL_WINDOW_OPENGL"), std::string::npos) << error;
    SDL_DestroyWindow(plain);
  }
  auto ctx = GpuContext::createForWindow(window, error);
  if (ctx) {
    EXPECT_FALSE(ctx->offscreen());
    EXPECT_EQ(ctx->screenSize(), glm::ivec2(64, 64));
    auto renderer = Renderer::create(*ctx, error);
    EXPECT_TRUE(renderer) << error;
    ctx->present();
  } else {
    GTEST_LOG_(INFO) << "window context refused: " << error;
  }
  // Teardown runs in reverse: the context goes before its window, and the window before SDL.
  ctx.reset();
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
