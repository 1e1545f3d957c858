/*
 * Opens an SDL window with an OpenGL context and runs the scene in it until the player quits, the
 * game asks to stop or a frame limit is reached. Each pass hands out events, applies display
 * changes, refreshes the screen size, steps the engine, presents the picture and then waits out
 * the frame cap. Full screen can be changed by a key or by a settings request, and both paths
 * share one flag so they agree on the current mode.
 */
#include "platform/app/WindowApp.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/app/FrameJournal.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GpuContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {
// A function-local static is built on first use, so a listener can be registered even from another
// file's static initialiser. A listener must not register another one while it is being called,
// because growing the vector would invalidate the loop that walks it.
std::vector<std::function<void(const SDL_Event&)>>& listeners() {
    static std::vector<std::function<void(const SDL_Event&)>> l;
    return l;
}

// Starts the SDL subsystems and stops only those that did start. A failed controller subsystem is
// tolerated; Run gives up only without video. Declared first in Run, it is destroyed last, after
// the window.
struct SdlVideo {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    ~SdlVideo() {
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
}  // namespace

void WindowApp::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners().push_back(std::move(listener));
}

int WindowApp::Run(const WindowOptions& o) {
    SdlVideo video;
    if (!video.ok) {
        spdlog::error("window: cannot start SDL video: {}", SDL_GetError());
        return 1;
    }
    // SDL reads the OpenGL attributes when the window is created, so they have to be set before
    // that call.
    GpuContext::prepareSdlWindowAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "Wildscope", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags));
    if (!window) {
        spdlog::error("window: cannot open a {}x{} window: {}", o.width, o.height, SDL_GetError());
        return 1;
    }
    std::string error;
    auto context = GpuContext::createForWindow(window.get(), error);
    if (!context) {
        spdlog::error("window: {}", error);
        return 1;
    }
    context->setVsync(o.vsync);
    auto renderer = Renderer::create(*context, error);
    if (!renderer) {
        spdlog::error("window: {}", error);
        return 1;
    }
    spdlog::info("window: OpenGL on {}", context->rendererName());

    int code = 0;
    RenderSystem::AttachGpu(renderer.get());
    Application::ClearQuitRequest();
    {
        AppSession session(o.session);
        if (!session.sceneLoaded()) {
            code = 1;
        } else {
            Engine& engine = session.engine();
            SteadyClock clock;
            double lastNow = -1;
            bool fullscreen = o.fullscreen;
            // Turns a rate into the shortest time a frame may take: 120 gives about 0.00833 s, and
            // 0 or less gives 0, which means no cap.
            auto frameCap = [](int fps) {
                return fps > 0 ? std::chrono::duration<double>(1.0 / fps) : std::chrono::duration<double>(0.0);
            };
            auto minFrame = frameCap(o.maxFps);
            // The mode the player picks in the settings, from whichever frame it is asked.
            int appliedRequest = Screen::requestSerial;
            // Compares serial numbers, so the window is touched only when a new request has come
            // in. The size applies only in windowed mode and only when both sides are positive.
            auto applyRequest = [&] {
                if (appliedRequest == Screen::requestSerial) return;
                appliedRequest = Screen::requestSerial;
                const DisplayRequest& m = Screen::requested;
                if (fullscreen != m.fullscreen) {
                    fullscreen = m.fullscreen;
                    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                if (!fullscreen && m.width > 0 && m.height > 0) SDL_SetWindowSize(window.get(), m.width, m.height);
                context->setVsync(m.vsync);
                minFrame = frameCap(m.maxFps);
            };
            for (int frame = 0; o.maxFrames <= 0 || frame < o.maxFrames; ++frame) {
                const auto frameStart = std::chrono::steady_clock::now();
                bool quit = false;
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    InputSystem::HandleSdlEvent(e);
                    // Listeners get the event after the input system and before the window acts on
                    // it, including the event that closes the window.
                    for (auto& l : listeners()) l(e);
                    if (e.type == SDL_QUIT) quit = true;
                    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                    // Key repeats are ignored, otherwise holding the key down would flip the mode
                    // again and again.
                    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                }
                // Checked before the engine steps, so no further frame is run once a quit is seen.
                if (quit || Application::IsQuitRequested()) break;
                applyRequest();
                // Read again for each frame because the player can resize the window. The lower
                // bound of 1 keeps later divisions by the size valid.
                const glm::ivec2 size = context->screenSize();
                Screen::width = std::max(1, size.x);
                Screen::height = std::max(1, size.y);
                Screen::fullScreen = fullscreen;
                int windowWidth = 1, windowHeight = 1;
                SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
                // The last argument is the number of screen pixels per window unit: 2560 pixels
                // across a window 1280 units wide gives 2.
                InputSystem::SetScreenSize(Screen::width, Screen::height,
                                           static_cast<float>(Screen::width) / static_cast<float>(std::max(1, windowWidth)));
                if (FrameJournal* journal = o.session.journal.get()) {
                    // A recorded run keeps the exact real seconds it was given.
                    const double now = clock.Now();
                    // The first frame has no predecessor and gets 0 seconds. Later ones get the
                    // time between the two clock readings, so the wait for the frame cap is
                    // included.
                    engine.Frame(journal->BeforeFrame(lastNow < 0 ? 0.0 : std::max(0.0, now - lastNow)));
                    lastNow = now;
                    journal->AfterFrame(engine);
                } else {
                    engine.Tick(clock);
                }
                InputSystem::ApplyCursorToSdl(window.get());
                context->present();
                if (minFrame.count() > 0) {
                    // Measured from the start of the frame, so its own work counts: at 120 fps, 5
                    // ms of work leaves about 3.3 ms to wait, and 10 ms leaves none.
                    const auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(minFrame);
                    std::this_thread::sleep_until(due);
                }
            }
        }
    }
    Application::ClearQuitRequest();
    // Detach first, then destroy the renderer and its context while the window still exists. The
    // window and SDL follow when the function returns.
    RenderSystem::AttachGpu(nullptr);
    renderer.reset();
    context.reset();
    return code;
}

}  // namespace platform
