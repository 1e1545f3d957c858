#pragma once

#include <filesystem>
#include <vector>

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

  // Empty until the app sets it: the "streaming" folder of the content it runs from
  // (never a folder fixed at build time, so an installed game stands alone).
  static std::filesystem::path StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::filesystem::path path);
  // The "streaming" folder of the first root that has one; empty when none does.
  static std::filesystem::path FindStreamingAssets(const std::vector<std::filesystem::path>& roots);
};

}  // namespace platform
