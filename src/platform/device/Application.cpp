/*
 * Holds the quit flag and the streaming folder as process-wide state. The flag is atomic and the
 * path sits behind a mutex, so threads can share both.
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
  std::filesystem::path streaming = Application::DefaultStreamingAssetsPath();
};

Paths& GetPaths() {
  static Paths paths;
  return paths;
}

}  // namespace

void Application::Quit() {
  // exchange returns the earlier value, so repeated requests log once until the flag is cleared.
  if (!g_quitRequested.exchange(true)) spdlog::info("Quit requested");
}

bool Application::IsQuitRequested() { return g_quitRequested.load(); }

void Application::ClearQuitRequest() { g_quitRequested.store(false); }

std::filesystem::path Application::DefaultStreamingAssetsPath() {
  return std::filesystem::path(WILDSCOPE_DEFAULT_CONTENT_ROOT) / "streaming";
}

std::filesystem::path Application::StreamingAssetsPath() {
  std::lock_guard lock(GetPaths().mutex);
  // The copy is made while the lock is held.
  return GetPaths().streaming;
}

void Application::SetStreamingAssetsPath(std::filesystem::path path) {
  std::lock_guard lock(GetPaths().mutex);
  GetPaths().streaming = std::move(path);
}

}  // namespace platform
