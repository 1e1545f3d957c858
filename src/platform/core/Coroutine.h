#pragma once
// Timed sequences: C++20 coroutines started on a component and resumed by the frame loop.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class AsyncOperation;

// Wait for this many seconds of scaled game time.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
};
// Wait for this many real seconds, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
// Resume on the next frame.
struct NextFrame {};
// Resume once the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};
// Resume once the operation is done.
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> operation;
};

// Identifies a running sequence; awaiting it waits until that sequence has finished.
struct CoroutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

struct WaitState {
    enum class Kind { Frame, Scaled, Real, Condition, Operation, Sequence } kind = Kind::Frame;
    int64_t startFrame = 0;
    double due = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    CoroutineId sequence;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        bool failed = false;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(WaitForOperation w);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        std::suspend_always await_transform(CoroutineId id);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

}  // namespace platform
