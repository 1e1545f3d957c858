/*
 * Both buttons go through Show, which starts the video and later passes its result to the handler
 * chosen by the caller. The handlers add to the saved coins only on a Finished result.
 * DoubleRewardCoins is the one source for the double button's label, its check before the advert
 * and its payment, so the three follow the same rule.
 */
#include "services/TarnRewardedVideo.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/device/Reachability.h"
#include "state/Keys.h"
#include "state/SavedInt.h"

namespace game {

std::string TarnRewardedVideo::CoinsLabel(int coins) { return "Watch a video\n+$" + std::to_string(coins); }
std::string TarnRewardedVideo::DoubleLabel(int coins) { return "Double coins\n+$" + std::to_string(coins); }

void TarnRewardedVideo::Start() {
    // Without a positive reward the label keeps the text it has.
    if (label && rewardCoins > 0) label->SetText(CoinsLabel(rewardCoins));
}

int TarnRewardedVideo::DoubleRewardCoins() const {
    const auto* hud = brenk_GamePlay_UI_Handler::instance.get();
    return doubled_ || !hud ? 0 : hud->LevelCoins();
}

void TarnRewardedVideo::Update() {
    if (doubleReward && label) label->SetText(DoubleLabel(DoubleRewardCoins()));
}

void TarnRewardedVideo::Show(void (TarnRewardedVideo::*handler)(platform::ShowResult)) {
    auto& network = platform::AdNetwork::Current();
    if (!network.IsReady(kPlacement) || !platform::Reachability::IsReachable()) return;
    platform::Ref<TarnRewardedVideo> self = this;
    // The callback may come after this component is gone, so it holds a Ref and checks it instead
    // of capturing this.
    network.Show(kPlacement, [self, handler](platform::ShowResult r) {
        if (auto* me = self.get()) (me->*handler)(r);
    });
}

void TarnRewardedVideo::ShowRewardedAdForCoins() { Show(&TarnRewardedVideo::HandleShowResultCoins); }

void TarnRewardedVideo::ShowRewardedAdForDoubleReward() {
    if (DoubleRewardCoins() <= 0) return;  // nothing to double: no advert for nothing
    Show(&TarnRewardedVideo::HandleShowResultDoubleReward);
}

void TarnRewardedVideo::HandleShowResultCoins(platform::ShowResult result) {
    spdlog::info("Rewarded video for coins: {}", platform::ShowResultName(result));
    if (result != platform::ShowResult::Finished || rewardCoins <= 0) return;
    AddSavedInt(PrefKeys::Coins, rewardCoins);
}

void TarnRewardedVideo::HandleShowResultDoubleReward(platform::ShowResult result) {
    spdlog::info("Rewarded video for double reward: {}", platform::ShowResultName(result));
    if (result != platform::ShowResult::Finished) return;
    // Read again when the video ends: with 120 level coins it adds 120, and once doubled_ is set
    // it gives 0, so a second finished video pays nothing.
    const int coins = DoubleRewardCoins();
    if (coins <= 0) return;
    AddSavedInt(PrefKeys::Coins, coins);
    doubled_ = true;
    // Paid once: the button goes.
    gameObject()->SetActive(false);
}

}  // namespace game
