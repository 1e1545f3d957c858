/*
 * Holds two process-wide values: the quit flag, an atomic, and the streaming folder, a path
 * guarded by a mutex and handed out as a copy.
 */
#include "platform/device/Application.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

std::atomic<bool> g_quitRequested{false};

struct Paths {
  std::mutex mutex;
  std::filesystem::path streaming;
};

Paths& GetPaths() {
  static Paths paths;
  return paths;
}

}  // namespace

void Application::Quit() {
  // The exchange returns the old value, so repeated requests log once until the flag is cleared.
  if (!g_quitRequested.exchange(true)) spdlog::info("Quit requested");
}

bool Application::IsQuitRequested() { return g_quitRequested.load(); }

void Application::ClearQuitRequest() { g_quitRequested.store(false); }

std::filesystem::path Application::FindStreamingAssets(const std::vector<std::filesystem::path>& roots) {
  for (const auto& root : roots) {
    std::error_code ec;
    // With an error code, an unreadable root counts as having no folder instead of throwing.
    if (std::filesystem::is_directory(root / "streaming", ec)) return root / "streaming";
  }
  return {};
}

std::filesystem::path Application::StreamingAssetsPath() {
  std::lock_guard lock(GetPaths().mutex);
  return GetPaths().streaming;
}

void Application::SetStreamingAssetsPath(std::filesystem::path path) {
  std::lock_guard lock(GetPaths().mutex);
  GetPaths().streaming = std::move(path);
}

}  // namespace platform
