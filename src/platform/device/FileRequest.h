#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// Reads one local file on a worker thread. The game polls IsDone() once per
// frame; the results may be read only after IsDone() returned true.
// Accepts a plain path or a file:// address (file:///abs, file://localhost/abs,
// percent-escapes decoded); any other scheme fails with an error.
class FileRequest {
 public:
  // Files past this are refused (start-up pictures and the like are far smaller).
  static constexpr std::uintmax_t kMaxBytes = 256u << 20;

  explicit FileRequest(std::string address);
  ~FileRequest();  // waits for the worker
  FileRequest(const FileRequest&) = delete;
  FileRequest& operator=(const FileRequest&) = delete;

  // The local path an address names, or nullopt for an unsupported one.
  static std::optional<std::filesystem::path> ToPath(std::string_view address);

  const std::string& Address() const { return address_; }
  bool IsDone() const {
    if (deterministic.load(std::memory_order_relaxed))
      while (!done_.load(std::memory_order_acquire)) std::this_thread::yield();
    return done_.load(std::memory_order_acquire);
  }
  // Replays need a file to arrive on the same frame every run: the first look then waits for it.
  static inline std::atomic<bool> deterministic{false};
  // Empty on success; otherwise names the file and the reason.
  const std::string& Error() const;
  const std::vector<std::uint8_t>& Bytes() const;
  std::string Text() const;
  // Blocks until done (for tools and tests; the game polls instead).
  void Wait();

 private:
  void Run();

  std::string address_;
  std::string error_;
  std::vector<std::uint8_t> bytes_;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace platform
