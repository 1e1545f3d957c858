/*
 * Prepares what a picture tool needs before its first frame and takes it down afterwards. The
 * constructor goes through the arguments, the saved-progress folder and the GPU in that order and
 * returns at the first failure with the exit code set. Callers must check exitCode() before
 * context(), renderer() or ShotsOf, which dereference pointers that are still null after a
 * failure.
 */
#include "shotkit/ShotRun.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "platform/device/UrlOpener.h"
#include "platform/render/GpuContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "shotkit/Shots.h"

namespace fs = std::filesystem;
using namespace platform;

namespace shotkit {

ShotRun::ShotRun(std::string tool, int argc, char** argv) : tool_(std::move(tool)) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [CONTENT_ROOT...]\n", tool_.c_str());
        exitCode_ = 2;
        return;
    }
    out_ = argv[1];
    for (int i = 2; i < argc; ++i) roots_.emplace_back(argv[i]);
    if (roots_.empty()) roots_ = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};

    // A first start every time, and the player's progress stays untouched.
    data_ = out_ / "saved-progress";
    std::error_code ec;
    fs::remove_all(data_, ec);
    fs::create_directories(data_, ec);
    if (ec) {
        Fail("cannot create " + data_.string() + ": " + ec.message());
        // An empty path tells the destructor that there is no folder to remove.
        data_.clear();
        return;
    }

    std::string error;
    context_ = GpuContext::createOffscreen(kWidth, kHeight, error);
    // Without a context renderer_ stays null, so the single test below catches either failure.
    if (context_) renderer_ = Renderer::create(*context_, error);
    if (!renderer_) {
        Fail(error);
        return;
    }
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    Screen::width = kWidth;
    Screen::height = kHeight;
    Screen::fullScreen = false;
    RenderSystem::AttachGpu(renderer_.get());
}

ShotRun::~ShotRun() {
    // RenderSystem was given a raw pointer, so it is detached before the renderer dies; the
    // renderer was created on the context and goes first.
    if (renderer_) RenderSystem::AttachGpu(nullptr);
    renderer_.reset();
    context_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
}

int ShotRun::Fail(const std::string& why) {
    spdlog::error("{}: {}", tool_, why);
    exitCode_ = 1;
    return exitCode_;
}

SessionOptions ShotRun::Session(const std::string& scene) const {
    SessionOptions o;
    o.scene = scene;
    o.contentRoots = roots_;
    o.dataDir = data_;
    return o;
}

Shots ShotRun::ShotsOf(Engine& engine) { return Shots(tool_, engine, *context_, *renderer_, out_); }

}  // namespace shotkit
