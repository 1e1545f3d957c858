// The start-up loader and the ad service: the percentage label and the move to the main menu, one
// instance across scenes, the network initialised only online, and rewarded videos from the menu.
#include <algorithm>
#include <regex>

#include "StartupFixture.h"
#include "platform/sdk/AdVideoPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "state/Keys.h"

namespace {

using game::AdsManager;
using game::PrefKeys;
using namespace wildscope::testing;

class LoaderTest : public StartupFixture {
protected:
    // Runs the loader scene to the main menu, keeping every label text it showed.
    std::vector<std::string> RunLoader(double& seconds) {
        // Read when the frame is drawn, as the player sees it.
        std::vector<std::string> seen;
        // The hook below still runs in the frame where the loader scene gives way to the menu.
        // Holding Refs and testing get() each time avoids touching a label or bar that is gone by
        // then.
        platform::Ref<platform::Text> label = Obj("LoaderCanvas/LoadingText")->GetComponent<platform::Text>();
        platform::Ref<platform::Image> bar = Obj("LoaderCanvas/LoadingBar/Fill")->GetComponent<platform::Image>();
        fills.clear();
        engine->hooks.render.push_back([this, &seen, label, bar] {
            // A text is kept only when it differs from the last one, so `seen` is the sequence of
            // changes. The bar's fill is kept for every frame.
            if (auto* l = label.get(); l && (seen.empty() || seen.back() != l->text)) seen.push_back(l->text);
            if (auto* b = bar.get()) fills.push_back(b->fillAmount);
        });
        const double start = platform::Time::realtimeSinceStartup;
        StepUntilScene("brenk_Main_menu", 60.0);
        seconds = platform::Time::realtimeSinceStartup - start;
        // The hook refers to the local `seen`, so it must be removed before this method returns.
        // pop_back relies on no other render hook having been added in the meantime.
        engine->hooks.render.pop_back();
        return seen;
    }
    std::vector<float> fills;  // the loading bar's fill, frame by frame
};

TEST_F(LoaderTest, OnlineStartInitialisesTheNetworkOnceCountsTheLabelToNinetyAndOpensTheMainMenu) {
    keys().SetInt(PrefKeys::ConsentAd, 1);
    ASSERT_TRUE(LoadScene("brenk_Loader"));
    double seconds = 0;
    auto labels = RunLoader(seconds);
    // RunLoader does not report a timeout, so the arrival in the menu is asserted here before its
    // results are used.
    ASSERT_EQ(activeScene(), "brenk_Main_menu");
    EXPECT_GE(seconds, 2.0) << "the loader waits 2 s, then loads (how long that takes is the machine's)";
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "00%");
    // Exactly two digits are allowed, so a "100%" anywhere in the run would fail.
    for (const auto& l : labels) EXPECT_TRUE(std::regex_match(l, std::regex("[0-9]{2}%"))) << l;
    EXPECT_EQ(labels.back(), "90%") << "the label never shows 100; " << labels.size() << " " << testing::PrintToString(labels);
    // The bar under the label fills a tenth a second while the loader waits and loads.
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    // After 2.5 s the fill should be about 0.25, and from 10 s on it stays at 1. The tolerance of
    // 0.05 is half a second of filling.
    EXPECT_NEAR(fills.back(), std::min(1.0, seconds / 10.0), 0.05);
    EXPECT_EQ(ads().initializeCount(), 1);
    EXPECT_EQ(ads().gameId(), "wildscope-local");
    EXPECT_TRUE(ads().testMode());
    ASSERT_TRUE(AdsManager::Instance);
    EXPECT_TRUE(AdsManager::Instance->gameObject()->survivesSceneLoad());

    // A later scene with its own copy: gone at the end of its first frame, no second switch.
    auto* first = AdsManager::Instance.get();
    platform::SceneManager::LoadScene("second_ads");
    // The first frame makes the new scene active with its own copy still present; the second shows
    // that the copy has been removed and that the first instance is unchanged.
    Step();
    ASSERT_EQ(activeScene(), "second_ads");
    ASSERT_TRUE(Obj("LateAdsManager"));
    Step();
    EXPECT_FALSE(Obj("LateAdsManager"));
    EXPECT_EQ(AdsManager::Instance.get(), first);
    // Twice the loader's 2 s wait, so a copy that had begun its own move to the main menu would
    // have left this scene by now.
    StepSeconds(4);
    EXPECT_EQ(activeScene(), "second_ads");
    EXPECT_EQ(ads().initializeCount(), 1);
}

TEST_F(LoaderTest, OfflineStartLeavesTheNetworkAloneAndStillMovesOn) {
    SetOnline(false);
    ASSERT_TRUE(LoadScene("brenk_Loader"));
    double seconds = 0;
    RunLoader(seconds);
    EXPECT_EQ(activeScene(), "brenk_Main_menu");
    EXPECT_FALSE(ads().IsInitialized());
}

TEST_F(LoaderTest, PercentIsAWholeNumberOfAtLeastTwoDigits) {
    EXPECT_EQ(AdsManager::Percent(0.f), "00%");
    EXPECT_EQ(AdsManager::Percent(0.054f), "05%");
    // 0.9f is stored slightly below 0.9, so the conversion must not cut it down to 89.
    EXPECT_EQ(AdsManager::Percent(0.9f), "90%");
    EXPECT_EQ(AdsManager::Percent(1.f), "100%");
}

class RewardedVideoTest : public StartupFixture {
protected:
    void OpenMenu() {
        // A known starting balance, so a payment of 500 is seen as 620 and no payment as 120.
        keys().SetInt(PrefKeys::Coins, 120);
        ASSERT_TRUE(LoadScene("brenk_Main_menu"));
        Step();
    }
    // Null when no video is on screen, which is how the tests tell that the panel has closed.
    platform::AdVideoPanel* Panel() {
        auto* go = Obj("AdVideoPanel");
        return go ? go->GetComponent<platform::AdVideoPanel>() : nullptr;
    }
};

struct NotReady {
    const char* name;
    bool online, initialised;
};
class RewardedNotReady : public RewardedVideoTest, public ::testing::WithParamInterface<NotReady> {};

TEST_P(RewardedNotReady, ButtonDoesNothing) {
    // The menu is opened without going through the loader, so the network stays uninitialised
    // unless a test does it here.
    if (GetParam().initialised) ads().Initialize("wildscope-local", true);
    SetOnline(GetParam().online);
    OpenMenu();
    ClickObject(kRewardedButton);
    Step(2);
    EXPECT_FALSE(Panel());
    EXPECT_FALSE(logs.Contains("Rewarded video")) << "no message either";
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedNotReady,
                         ::testing::Values(NotReady{"Offline", false, true}, NotReady{"NotInitialised", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoTest, WatchedToTheEndPaysTheCoinsItsButtonNamesOnce) {
    ads().Initialize("wildscope-local", true);
    OpenMenu();
    EXPECT_EQ(Obj(std::string(kRewardedButton) + "/Label")->GetComponent<platform::Text>()->text, "Watch a video\n+$500");
    ClickObject(kRewardedButton);
    Step();
    ASSERT_TRUE(Panel()) << "the full-screen video panel";
    EXPECT_FALSE(ads().IsReady("rewardedVideo")) << "one advert at a time";
    StepSeconds(2.0);
    // Two seconds in, 3 remain, which makes the video 5 s long. The next 3.2 s bring the total to
    // 5.2 s, just past its end.
    EXPECT_EQ(Obj("AdVideoPanel/Countdown")->GetComponent<platform::Text>()->text, "3");
    StepSeconds(3.2);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(logs.Count("Rewarded video for coins: Finished"), 1u);
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 620);
    // One more second would expose a second payment made in a later frame.
    StepSeconds(1.0);
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 620) << "paid once";
    EXPECT_TRUE(ads().IsReady("rewardedVideo"));
}

TEST_F(RewardedVideoTest, SkipButtonEndsTheVideoAsSkipped) {
    ads().Initialize("wildscope-local", true);
    OpenMenu();
    ClickObject(kRewardedButton);
    Step();
    ASSERT_TRUE(Panel());
    ClickObject("AdVideoPanel/Skip");
    Step();
    EXPECT_FALSE(Panel());
    EXPECT_EQ(logs.Count("Rewarded video for coins: Skipped"), 1u);
    // A skipped video pays nothing, so the starting 120 is unchanged.
    EXPECT_EQ(keys().GetInt(PrefKeys::Coins), 120);
}

}  // namespace
