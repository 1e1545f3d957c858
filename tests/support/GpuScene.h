#pragma once
// Offscreen GPU for a scene fixture: one EGL context and renderer per test suite, attached to the
// render step of every test's world. Tests skip only when no EGL device can be made at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/GpuContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace wildscope::testing {

template <class Base, int Width, int Height>
class GpuScene : public Base {
protected:
    static void SetUpTestSuite() {
        std::string error;
        context_ = platform::GpuContext::createOffscreen(Width, Height, error);
        if (!context_) {
            skip_ = error;
            return;
        }
        renderer_ = platform::Renderer::create(*context_, error);
        failure_ = error;
    }
    static void TearDownTestSuite() {
        platform::RenderSystem::AttachGpu(nullptr);
        renderer_.reset();
        context_.reset();
    }
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no EGL device: " << skip_;
        ASSERT_TRUE(renderer_) << failure_;
        Base::SetUp();
        platform::RenderSystem::AttachGpu(renderer_.get());
    }
    void TearDown() override {
        Base::TearDown();  // the world (and its GPU copies) goes first
        platform::RenderSystem::AttachGpu(nullptr);
    }
    platform::ImageRgba8 frame() { return renderer_->readPixels(platform::RenderTarget::screen()); }

    static inline std::unique_ptr<platform::GpuContext> context_;
    static inline std::unique_ptr<platform::Renderer> renderer_;
    static inline std::string skip_, failure_;
};

}  // namespace wildscope::testing
