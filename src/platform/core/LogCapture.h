#pragma once
// Keeps every line written to the platform log while it lives, so tests can read them.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace platform {

struct LogLine {
    int level;  // spdlog level: 0 trace .. 5 critical
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    size_t ErrorCount() const;  // error and critical lines
    void Clear();

    struct Store {
        mutable std::mutex mutex;
        std::vector<LogLine> lines;
    };

private:
    std::shared_ptr<Store> store_;
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

}  // namespace platform
