#pragma once
// The size of "the screen" (the window's drawable, the offscreen frame, or a
// nominal 1280x720 in headless runs), set by the program's run loop.

namespace platform {

class Screen {
 public:
  static inline int width = 1280;
  static inline int height = 720;
  static inline bool fullScreen = false;
};

}  // namespace platform
