/*
 * Turns each co_await inside a timed sequence into a record in the promise's wait state, then
 * suspends. The overloads store what the wait depends on, and Wait stamps its kind and the current
 * frame. Nothing here resumes a sequence; that is left to whoever reads the record.
 */
#include "platform/core/Coroutine.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Time.h"

namespace platform {

using P = Coroutine::promise_type;

// Rethrows the current exception to read its message. Because it is caught here, the coroutine
// moves on to its final suspend point and counts as done instead of throwing out of resume.
void P::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("a timed sequence stopped on an error: {}", e.what());
    } catch (...) {
        spdlog::error("a timed sequence stopped on an error");
    }
}

static std::suspend_always Wait(WaitState& w, WaitState::Kind kind) {
    w.kind = kind;
    w.startFrame = Time::frameCount;
    return {};
}

std::suspend_always P::await_transform(WaitForSeconds s) {
    wait.due = Time::time + s.seconds;
    return Wait(wait, WaitState::Kind::Scaled);
}
std::suspend_always P::await_transform(WaitForSecondsRealtime s) {
    wait.due = Time::realtimeSinceStartup + s.seconds;
    return Wait(wait, WaitState::Kind::Real);
}
std::suspend_always P::await_transform(NextFrame) { return Wait(wait, WaitState::Kind::Frame); }
std::suspend_always P::await_transform(WaitUntil w) {
    wait.condition = std::move(w.condition);
    return Wait(wait, WaitState::Kind::Condition);
}
std::suspend_always P::await_transform(WaitWhile w) {
    auto c = std::move(w.condition);
    // Stored negated, so both condition waits share one kind.
    wait.condition = [c] { return !c(); };
    return Wait(wait, WaitState::Kind::Condition);
}
std::suspend_always P::await_transform(WaitForOperation w) {
    wait.operation = std::move(w.operation);
    return Wait(wait, WaitState::Kind::Operation);
}
std::suspend_always P::await_transform(std::shared_ptr<AsyncOperation> op) {
    return await_transform(WaitForOperation{std::move(op)});
}
std::suspend_always P::await_transform(CoroutineId id) {
    wait.sequence = id;
    return Wait(wait, WaitState::Kind::Sequence);
}

}  // namespace platform
