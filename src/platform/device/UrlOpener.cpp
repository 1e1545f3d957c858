/*
 * Checks an address for length, characters and scheme, then either appends it to a list or starts
 * the handler program with it. Mode, list and program name share one process-wide state behind a
 * mutex. Open copies the program name under the lock and spawns after releasing it, so a slow
 * start holds up no other caller. A true result means the handler started, not that it showed the
 * address.
 */
#include "platform/device/UrlOpener.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kMaxLength = 8192;

struct State {
  std::mutex mutex;
  UrlOpener::Mode mode = UrlOpener::Mode::System;
  std::vector<std::string> recorded;
  std::string program = "xdg-open";
};

State& GetState() {
  static State state;
  return state;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, so bytes above 0x7f go through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view address) {
  if (address.empty() || address.size() > kMaxLength) return false;
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  }
  auto colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = Lower(address.substr(0, colon));
  std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "mailto" || scheme == "market") return !rest.empty();
  return false;
}

bool UrlOpener::Open(std::string_view address) {
  if (!IsAllowed(address)) {
    spdlog::warn("Refused to open address '{}': only http, https, mailto and market addresses are opened",
                 address.substr(0, 200));
    return false;
  }
  State& state = GetState();
  std::string program;
  {
    std::lock_guard lock(state.mutex);
    if (state.mode == Mode::Record) {
      state.recorded.emplace_back(address);
      spdlog::info("Open address (recorded): {}", address);
      return true;
    }
    program = state.program;
  }

  std::string arg(address);
  // The spawn call wants mutable, null-terminated strings, so the view was copied into arg.
  std::array<char*, 3> argv{program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno, which is why rc goes to
  // strerror.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    spdlog::error("Cannot open address {}: starting {} failed: {}", address, program, std::strerror(rc));
    return false;
  }
  // Reap the handler when it ends so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void UrlOpener::SetMode(Mode mode) {
  std::lock_guard lock(GetState().mutex);
  GetState().mode = mode;
}

UrlOpener::Mode UrlOpener::GetMode() {
  std::lock_guard lock(GetState().mutex);
  return GetState().mode;
}

std::vector<std::string> UrlOpener::Recorded() {
  std::lock_guard lock(GetState().mutex);
  return GetState().recorded;
}

void UrlOpener::ClearRecorded() {
  std::lock_guard lock(GetState().mutex);
  GetState().recorded.clear();
}

void UrlOpener::SetProgram(std::string program) {
  std::lock_guard lock(GetState().mutex);
  GetState().program = std::move(program);
}

std::string UrlOpener::Program() {
  std::lock_guard lock(GetState().mutex);
  return GetState().program;
}

}  // namespace platform
