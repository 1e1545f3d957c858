#pragma once
// One offscreen GL context and renderer shared by a test suite, plus pixel helpers.

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/render/GpuContext.h"
#include "platform/render/Projection.h"
#include "platform/render/Renderer.h"

namespace render_test {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() {
    std::string error;
    context_ = platform::GpuContext::createOffscreen(kWidth, kHeight, error);
    if (!context_) {
      skipReason_ = error;
      return;
    }
    renderer_ = platform::Renderer::create(*context_, error);
    if (!renderer_) {
      // A context without a working renderer is a real fault, not a missing device.
      failure_ = error;
    }
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    context_.reset();
  }
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no EGL device: " << skipReason_;
    ASSERT_TRUE(renderer_) << failure_;
    renderer_->setEnvironment({});  // no fog or sun left over from another test
  }

  platform::Renderer& r() { return *renderer_; }

  // Where a world point lands in a read-back image (rows top down).
  static glm::ivec2 project(const glm::mat4& viewProj, glm::vec3 p, int w = kWidth, int h = kHeight) {
    const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * w);
    const int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * h);
    return {x, h - 1 - y};
  }
  // Pixel at UI coordinates (origin bottom-left).
  static glm::u8vec4 uiPixel(const platform::ImageRgba8& img, int x, int y) { return img.at(x, img.height - 1 - y); }

  static glm::vec4 toFloat(glm::u8vec4 p) { return glm::vec4(p) / 255.0f; }
  static bool near(glm::u8vec4 p, glm::vec4 expected, float tol = 0.03f) {
    const glm::vec4 f = toFloat(p);
    return std::abs(f.r - expected.r) <= tol && std::abs(f.g - expected.g) <= tol && std::abs(f.b - expected.b) <= tol;
  }
  static float luminance(glm::u8vec4 p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

  inline static std::unique_ptr<platform::GpuContext> context_;
  inline static std::unique_ptr<platform::Renderer> renderer_;
  inline static std::string skipReason_;
  inline static std::string failure_;
};

}  // namespace render_test

// Prints a pixel in assertion messages (found by argument-dependent lookup).
namespace glm {
inline std::ostream& operator<<(std::ostream& os, const u8vec4& p) {
  return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace glm
