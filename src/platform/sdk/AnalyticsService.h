#pragma once
// The analytics service the game switches on: an asynchronous dependency check on the service's
// own thread (the main thread polls its result), the default application instance, and the
// collection switch. What is collected once it is on is the service's own business.
#include <future>
#include <memory>
#include <string_view>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Checks, and where it can repairs, what the service needs; runs on its own thread.
    virtual std::shared_future<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // Creates the default application instance on first call.
    virtual void CreateDefaultInstance() = 0;
    virtual bool HasDefaultInstance() const = 0;
    // Needs the default instance; without it the call is refused with a log line.
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual bool IsCollectionEnabled() const = 0;
    // While held nothing is collected and nothing records the hold: the game playing its own demo
    // is not the player's use of it.
    virtual void Hold(bool /*held*/) {}

    // The game's service; a local one over the saved-progress folder is made on first use.
    static AnalyticsService& Current();
    // Installs the service Current() returns (nullptr goes back to the default) and returns the old one.
    static std::unique_ptr<AnalyticsService> SetCurrent(std::unique_ptr<AnalyticsService> service);
};

}  // namespace platform
