#pragma once

#include <filesystem>

namespace platform {

// Application-wide services: the quit request that the run loop polls, and
// the read-only asset folder ("streaming" under the content root) that
// start-up pictures and similar loose files are read from.
class Application {
 public:
  // Asks the run loop to end after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  // For the run loop after it handled the request, and for tests.
  static void ClearQuitRequest();

  // Defaults to <build content>/streaming; the app may point it elsewhere.
  static std::filesystem::path StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::filesystem::path path);
  static std::filesystem::path DefaultStreamingAssetsPath();
};

}  // namespace platform
