#pragma once
// The size of "the screen" (the window's drawable, the offscreen frame, or a
// nominal 1280x720 in headless runs), set by the program's run loop, and the
// display mode the game asks of the window.

namespace platform {

// What the game asks of the window; the window applies a new request on its next frame.
// Offscreen and headless runs keep their fixed frame and only record it.
struct DisplayRequest {
  int width = 1280, height = 720;  // the window's size when not in full screen
  bool fullscreen = false;
  bool vsync = true;
  int maxFps = 120;  // 0: no cap
};

class Screen {
 public:
  static inline int width = 1280;
  static inline int height = 720;
  static inline bool fullScreen = false;

  // Asks for a display mode; `serial` counts the requests so the window sees each one once.
  static void Request(const DisplayRequest& mode) {
    requested = mode;
    ++requestSerial;
  }
  static inline DisplayRequest requested;
  static inline int requestSerial = 0;
};

}  // namespace platform
