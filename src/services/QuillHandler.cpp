/*
 * Starts the dependency check and sets up analytics once its result is in. Completion polls the
 * shared future from frame to frame, OnDestroy waits for it if the component goes first, and both
 * end in Complete.
 */
#include "services/QuillHandler.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <future>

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

platform::Coroutine QuillHandler::Completion() {
    auto check = check_;
    while (check.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await platform::NextFrame{};
    Complete(check.get());
}

void QuillHandler::OnDestroy() {
    if (check_.valid() && !completed_) Complete(check_.get());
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
