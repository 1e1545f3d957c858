#pragma once
// Progress of work done in the background (scene loads, file requests), polled on the main thread.
#include <atomic>
#include <string>

namespace platform {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

    // Set by the engine side.
    void SetProgress(float p) { progress_.store(p); }
    void Finish() { progress_.store(1.f), done_.store(true); }
    void Fail(std::string message) {
        error_ = std::move(message);
        failed_.store(true);
        done_.store(true);
    }

private:
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string error_;
};

}  // namespace platform
