/*
 * Renders a scene into an offscreen GPU context for a number of fixed steps and writes PNG files
 * from the result. Setup goes from context to renderer to session, and teardown runs the other
 * way. One exit code is carried through the run: once it is no longer 0, the remaining frames and
 * the final screenshot are skipped.
 */
#include "platform/app/OffscreenApp.h"

#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include "platform/app/FrameJournal.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/device/UrlOpener.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace platform {

int OffscreenApp::Run(const OffscreenOptions& o) {
    if (o.width < 1 || o.height < 1) {
        spdlog::error("offscreen: the picture size {}x{} is not valid", o.width, o.height);
        return 1;
    }
    std::string error;
    auto context = GpuContext::createOffscreen(o.width, o.height, error);
    if (!context) {
        spdlog::error("offscreen: {}", error);
        return 1;
    }
    auto renderer = Renderer::create(*context, error);
    if (!renderer) {
        spdlog::error("offscreen: {}", error);
        return 1;
    }
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    Application::ClearQuitRequest();
    Screen::width = o.width;
    Screen::height = o.height;
    Screen::fullScreen = false;

    int code = 0;
    // Attached before the session opens, so the renderer is already in place while the scene
    // loads.
    RenderSystem::AttachGpu(renderer.get());
    {
        AppSession session(o.session);
        if (!session.sceneLoaded()) {
            code = 1;
        } else {
            FrameJournal* journal = o.session.journal.get();
            // At least one frame is run outside a replay, so a request for 0 frames still has a
            // picture to read back.
            const int frames = journal && journal->replaying() ? journal->frameCount() : std::max(1, o.frames);
            if (!o.framesDir.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(o.framesDir, ec);
                // A folder that already exists is accepted. A failure sets the code, which keeps
                // the frame loop below from starting.
                if (ec || !std::filesystem::is_directory(o.framesDir, ec)) {
                    spdlog::error("offscreen: cannot write frames into {}: {}", o.framesDir.string(),
                                  ec ? ec.message() : "it is not a folder");
                    code = 1;
                }
            }
            for (int i = 0; code == 0 && i < frames && !(journal && journal->finished()) && !Application::IsQuitRequested(); ++i) {
                session.engine().Frame(journal ? journal->BeforeFrame(o.dt) : o.dt);
                if (journal) journal->AfterFrame(session.engine());
                context->present();
                if (o.framesDir.empty()) continue;
                const auto file = o.framesDir / fmt::format("frame_{:06d}.png", i + 1);
                if (!writePng(file.string(), renderer->readPixels(RenderTarget::screen()), error)) {
                    spdlog::error("offscreen: {}", error);
                    code = 1;
                    break;
                }
            }
            // A replay that left its recording gets its own exit code, 3, which also skips the
            // screenshot. An earlier failure keeps its 1.
            if (code == 0 && journal && !journal->departure().empty()) code = 3;
            if (code == 0 && !o.screenshot.empty()) {
                const ImageRgba8 image = renderer->readPixels(RenderTarget::screen());
                if (!writePng(o.screenshot, image, error)) {
                    spdlog::error("offscreen: {}", error);
                    code = 1;
                } else {
                    spdlog::info("offscreen: wrote {} ({}x{})", o.screenshot, image.width, image.height);
                }
            }
        }
    }
    // The session has closed by now, at the end of its block. The renderer is detached before it
    // is destroyed, and it goes before the context it was created from.
    RenderSystem::AttachGpu(nullptr);
    renderer.reset();
    context.reset();
    return code;
}

}  // namespace platform
