#pragma once
// Button handlers that play a rewarded video from the ad network. A video watched to the end pays:
// the coins video `rewardCoins` (its button says how many), the double-reward video after a level
// win the coins that level paid once more, once. A skipped or failed video pays nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Text.h"

namespace game {

class TarnRewardedVideo : public platform::Behaviour {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    int rewardCoins = 0;                   // paid by a finished coins video
    platform::Ref<platform::Text> label;   // the button's text, showing what a video pays
    bool doubleReward = false;             // the button doubles the level's coins (its label says how many)

    void Start() override;
    void Update() override;

    void ShowRewardedAdForCoins();
    void ShowRewardedAdForDoubleReward();
    void HandleShowResultCoins(platform::ShowResult result);
    void HandleShowResultDoubleReward(platform::ShowResult result);

    // The coins a double-reward video pays now: what the running level has paid, until it is paid.
    int DoubleRewardCoins() const;
    // What the button says for a payment of `coins`.
    static std::string CoinsLabel(int coins);
    static std::string DoubleLabel(int coins);

    static void Reflect(platform::TypeBuilder<TarnRewardedVideo>& t) {
        t.field("rewardCoins", &TarnRewardedVideo::rewardCoins)
            .field("label", &TarnRewardedVideo::label)
            .field("doubleReward", &TarnRewardedVideo::doubleReward)
            .method("ShowRewardedAdForCoins", &TarnRewardedVideo::ShowRewardedAdForCoins)
            .method("ShowRewardedAdForDoubleReward", &TarnRewardedVideo::ShowRewardedAdForDoubleReward);
    }

private:
    void Show(void (TarnRewardedVideo::*handler)(platform::ShowResult));
    bool doubled_ = false;  // this level's coins were doubled already
};

}  // namespace game
