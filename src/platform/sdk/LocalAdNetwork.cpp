/*
 * Offers one rewarded placement and plays it through AdVideoPanel. Show relies on IsReady for
 * every precondition and answers Failed at once when one is not met. The showing flag blocks a
 * second advert until the panel reports back.
 */
#include "platform/sdk/LocalAdNetwork.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/device/Reachability.h"
#include "platform/sdk/AdVideoPanel.h"

namespace platform {

LocalAdNetwork::LocalAdNetwork() : showing_(std::make_shared<bool>(false)) {}
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    // A repeated call keeps the first id and mode, and the count stays at 1.
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    ++initializeCount_;
    spdlog::info("Ad network initialised for game '{}'{}", gameId, testMode ? " in test mode" : "");
}

bool LocalAdNetwork::IsReady(const std::string& placement) const {
    return initialized_ && !*showing_ && placement == kRewardedVideo && Reachability::IsReachable() &&
           Engine::Current() != nullptr;
}

void LocalAdNetwork::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    if (!IsReady(placement)) {
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    *showing_ = true;
    // The callback captures this pointer rather than the network itself. It clears the flag before
    // passing on the result, so the caller may show another advert from its own callback.
    auto showing = showing_;
    AdVideoPanel::Open(kClipSeconds, [showing, onResult = std::move(onResult)](ShowResult r) {
        *showing = false;
        if (onResult) onResult(r);
    });
}

}  // namespace platform
