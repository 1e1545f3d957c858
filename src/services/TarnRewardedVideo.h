#pragma once
// Button handlers that play a rewarded video from the ad network. The results grant nothing.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/sdk/AdNetwork.h"

namespace game {

class TarnRewardedVideo : public platform::Behaviour {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    void ShowRewardedAdForCoins();
    void ShowRewardedAdForDoubleReward();
    void HandleShowResultCoins(platform::ShowResult result);
    void HandleShowResultDoubleReward(platform::ShowResult result);

    static void Reflect(platform::TypeBuilder<TarnRewardedVideo>& t) {
        t.method("ShowRewardedAdForCoins", &TarnRewardedVideo::ShowRewardedAdForCoins)
            .method("ShowRewardedAdForDoubleReward", &TarnRewardedVideo::ShowRewardedAdForDoubleReward);
    }

private:
    void Show(void (TarnRewardedVideo::*handler)(platform::ShowResult));
};

}  // namespace game
