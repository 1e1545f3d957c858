/*
 * Sets up what a picture tool needs around its sessions: the command line, an empty folder for
 * saved progress, and an offscreen GPU context with a renderer attached to RenderSystem. The
 * constructor reports failure only through exitCode(), so callers check that before they use
 * Session or ShotsOf. The destructor detaches the renderer and deletes the progress folder, so
 * sessions have to end before the run does.
 */
#include "shotkit/ShotRun.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <string_view>

#include "platform/device/UrlOpener.h"
#include "platform/render/GpuContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "shotkit/Shots.h"

namespace fs = std::filesystem;
using namespace platform;

namespace shotkit {

// Accepts --size only as the first argument; without it, width and height keep the caller's
// values. The extra %c catches trailing text: 320x180 converts two fields and passes, 320x180p
// converts three and is refused.
bool ShotRun::TakeSize(int& argc, char** argv, int& width, int& height, std::string& error) {
    if (argc < 2 || std::string_view(argv[1]) != "--size") return true;
    int w = 0, h = 0;
    char tail = 0;
    if (argc < 3 || std::sscanf(argv[2], "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size wants WxH, each 16 to 8192 (e.g. 320x180)";
        return false;
    }
    width = w;
    height = h;
    for (int i = 3; i <= argc; ++i) argv[i - 2] = argv[i];  // argv[argc] is the null ending
    argc -= 2;
    return true;
}

ShotRun::ShotRun(std::string tool, int argc, char** argv) : tool_(std::move(tool)) {
    std::string sizeError;
    if (!TakeSize(argc, argv, width_, height_, sizeError) || argc < 2) {
        if (!sizeError.empty()) std::fprintf(stderr, "%s: %s\n", tool_.c_str(), sizeError.c_str());
        std::fprintf(stderr, "usage: %s [--size WxH] OUTDIR [CONTENT_ROOT...]\n", tool_.c_str());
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
    context_ = GpuContext::createOffscreen(width_, height_, error);
    if (context_) renderer_ = Renderer::create(*context_, error);
    // A failed context also leaves the renderer null, so this one test covers both steps, with the
    // reason in error.
    if (!renderer_) {
        Fail(error);
        return;
    }
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    Screen::width = width_;
    Screen::height = height_;
    Screen::fullScreen = false;
    RenderSystem::AttachGpu(renderer_.get());
}

ShotRun::~ShotRun() {
    // Detached first so that RenderSystem never points at a destroyed renderer; the renderer then
    // goes before the context it was created on.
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

// Dereferences the context and renderer, so it may be called only when the constructor succeeded.
Shots ShotRun::ShotsOf(Engine& engine) { return Shots(tool_, engine, *context_, *renderer_, out_); }

}  // namespace shotkit
