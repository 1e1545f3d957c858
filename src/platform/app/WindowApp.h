#pragma once
// The game in a window: SDL2 + OpenGL 3.3 core. F11 toggles full screen;
// closing the window (or Application::Quit) ends the run cleanly.
#include <functional>

#include "platform/app/AppSession.h"

union SDL_Event;

namespace platform {

struct WindowOptions {
    SessionOptions session;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int maxFps = 120;   // frame-rate cap; 0 = none
    int maxFrames = 0;  // 0 = until closed
};

class WindowApp {
public:
    // Exit code: 0 after a clean quit, 1 when the window, GPU or scene could not be set up.
    static int Run(const WindowOptions& options);
    // Every SDL event is passed on here (input, UI), before the window handles it.
    static void AddEventListener(std::function<void(const SDL_Event&)> listener);
};

}  // namespace platform
