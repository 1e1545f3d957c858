/*
 * Keeps the one analytics service of the process in a slot that Current and SetCurrent share.
 * Current fills an empty slot with a local service, and SetCurrent swaps the content. Neither
 * takes a lock, so calls to them must not overlap between threads.
 */
#include "platform/sdk/AnalyticsService.h"

#include "platform/device/KeyValueStore.h"
#include "platform/sdk/LocalAnalytics.h"

namespace platform {

namespace {
std::unique_ptr<AnalyticsService>& Slot() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Current() {
    auto& slot = Slot();
    if (!slot) {
        // Beside the saved progress; a memory-only store has no folder, so nothing is recorded.
        const auto& db = KeyValueStore::Current().FilePath();
        // The folder is read once, when the service is made; a store installed later does not move
        // the recording.
        slot = std::make_unique<LocalAnalytics>(db.empty() ? std::filesystem::path{} : db.parent_path());
    }
    return *slot;
}

std::unique_ptr<AnalyticsService> AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
    // Ownership passes to the caller, so a reference obtained earlier from Current lives only as
    // long as the returned pointer is kept.
    auto old = std::move(Slot());
    Slot() = std::move(service);
    return old;
}

}  // namespace platform
