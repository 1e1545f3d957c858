/*
 * Plays the one rewarded placement and passes its result to a handler that only logs it. Both
 * button methods go through Show and differ just in the member function they hand over.
 */
#include "services/TarnRewardedVideo.h"

#include <spdlog/spdlog.h>

#include "platform/device/Reachability.h"

namespace game {

void TarnRewardedVideo::Show(void (TarnRewardedVideo::*handler)(platform::ShowResult)) {
    auto& network = platform::AdNetwork::Current();
    // With no advert ready or no connection the press does nothing, and no handler is called.
    if (!network.IsReady(kPlacement) || !platform::Reachability::IsReachable()) return;
    platform::Ref<TarnRewardedVideo> self = this;
    network.Show(kPlacement, [self, handler](platform::ShowResult r) {
        // The result may come after the component is gone, so the reference is tested before the
        // handler runs.
        if (auto* me = self.get()) (me->*handler)(r);
    });
}

void TarnRewardedVideo::ShowRewardedAdForCoins() { Show(&TarnRewardedVideo::HandleShowResultCoins); }
void TarnRewardedVideo::ShowRewardedAdForDoubleReward() { Show(&TarnRewardedVideo::HandleShowResultDoubleReward); }

void TarnRewardedVideo::HandleShowResultCoins(platform::ShowResult result) {
    spdlog::info("Rewarded video for coins: {}", platform::ShowResultName(result));
}

void TarnRewardedVideo::HandleShowResultDoubleReward(platform::ShowResult result) {
    spdlog::info("Rewarded video for double reward: {}", platform::ShowResultName(result));
}

}  // namespace game
