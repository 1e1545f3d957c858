/*
 * Records what the default spdlog logger emits so that it can be searched and counted. The
 * constructor adds a sink to the logger and the destructor takes it out again. The sink and the
 * query methods share one Store and lock its mutex on each access.
 */
#include "platform/core/LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {

namespace {
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(std::shared_ptr<LogCapture::Store> s) : store_(std::move(s)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The base class lock only orders sink calls among themselves; readers use the store's
        // mutex, so it is needed here too.
        std::lock_guard lock(store_->mutex);
        // The payload is a view that is valid only during this call, so the text is copied.
        store_->lines.push_back({static_cast<int>(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    // Shared ownership keeps the store alive for as long as the sink exists, even past the
    // LogCapture.
    std::shared_ptr<LogCapture::Store> store_;
};
}  // namespace

LogCapture::LogCapture() : store_(std::make_shared<Store>()) {
    sink_ = std::make_shared<CaptureSink>(store_);
    // The sink list has no lock of its own, so create and destroy a capture while no other thread
    // is logging.
    spdlog::default_logger()->sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(store_->mutex);
    // Returns a copy, since the sink may append once the lock is released.
    return store_->lines;
}

// Takes no lock because Count does, and locking twice would block.
bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(store_->mutex);
    // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
    return std::count_if(store_->lines.begin(), store_->lines.end(),
                         [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::ErrorCount() const {
    std::lock_guard lock(store_->mutex);
    // Levels rise with severity, so critical lines count as well.
    return std::count_if(store_->lines.begin(), store_->lines.end(),
                         [](const LogLine& l) { return l.level >= spdlog::level::err; });
}

void LogCapture::Clear() {
    std::lock_guard lock(store_->mutex);
    store_->lines.clear();
}

}  // namespace platform
