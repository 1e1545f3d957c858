#include "services/QuillHandler.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <future>

#include "platform/core/Outside.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Reachability.h"
#include "platform/sdk/AnalyticsService.h"
#include "state/Keys.h"

namespace game {

void QuillHandler::Awake() { instance = this; }

void QuillHandler::Start() {
    // Both early returns leave check_ without a state, so valid() is false and OnDestroy has
    // nothing to wait for.
    if (!platform::Reachability::IsReachable()) return;
    // A player who withdrew consent is asked again before anything is recorded.
    if (platform::KeyValueStore::Current().GetInt(PrefKeys::ConsentAd) == 0) return;
    check_ = platform::AnalyticsService::Current().CheckAndFixDependenciesAsync();
    StartCoroutine(Completion());
    isQuillEnabled = true;
}

// The check runs on its own thread: the frame it is seen done and its outcome are outside answers,
// so a replay completes it on the recorded frame with the recorded outcome.
platform::Coroutine QuillHandler::Completion() {
    auto check = check_;
    while (!platform::Outside::Ask("analytics.check.done", [&check] {
        return static_cast<int64_t>(check.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    }))
        co_await platform::NextFrame{};
    Complete(Outcome());
}

platform::DependencyStatus QuillHandler::Outcome() {
    const int64_t v =
        platform::Outside::Ask("analytics.check", [check = check_] { return static_cast<int64_t>(check.get()); });
    using platform::DependencyStatus;
    const bool known = v >= static_cast<int64_t>(DependencyStatus::Available) &&
                       v <= static_cast<int64_t>(DependencyStatus::UnavailableOther);
    return known ? static_cast<DependencyStatus>(v) : DependencyStatus::UnavailableOther;
}

void QuillHandler::OnDestroy() {
    if (check_.valid() && !completed_) Complete(Outcome());
}

void QuillHandler::Complete(platform::DependencyStatus status) {
    // Completion and OnDestroy can both get here; the flag lets only the first one act on the
    // result.
    if (completed_) return;
    completed_ = true;
    auto& analytics = platform::AnalyticsService::Current();
    if (status == platform::DependencyStatus::Available) {
        analytics.CreateDefaultInstance();
        analytics.SetAnalyticsCollectionEnabled(true);
    } else {
        spdlog::error("Could not resolve all Quill dependencies: {}", platform::DependencyStatusName(status));
    }
}

}  // namespace game
