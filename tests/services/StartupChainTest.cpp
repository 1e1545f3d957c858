// The start-up chain end to end, over saved progress on disk: each run is a fresh session (store
// reopened from the folder, new world) as a new process would be, played through the UI pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "GameTypes.h"
#include "StartupUi.h"
#include "support/FramesUntil.h"
#include "platform/app/AppSession.h"
#include "platform/core/LogCapture.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"

namespace {

namespace fs = std::filesystem;
using namespace wildscope::testing;

// Builds on the plain test class, because every Run creates its own session and engine. Only the
// data folder and the log capture last for the whole test, so whatever one run learns from an
// earlier one comes through the files in that folder.
class StartupChain : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart; the removal below clears what an
        // earlier process with the same id may have left.
        data = fs::temp_directory_path() / ("wildscope_chain_" + std::to_string(::getpid()));
        fs::remove_all(data);
        platform::Reachability::SetOverride(platform::NetworkReachability::ViaLocalAreaNetwork);
        // Links are recorded instead of being opened on the machine running the test.
        platform::UrlOpener::SetMode(platform::UrlOpener::Mode::Record);
        game::RegisterGameTypes();
    }
    // The analytics file lies in the data folder, so the service is released before the folder is
    // deleted.
    void TearDown() override {
        platform::AnalyticsService::SetCurrent(nullptr);
        platform::AdNetwork::SetCurrent(nullptr);
        platform::Reachability::SetOverride(std::nullopt);
        fs::remove_all(data);
    }

    // One run of the game from the first scene of the build list.
    struct Run {
        // Options runs while the session member is being initialised, so the old services are gone
        // before the new session is built. The screen size needs the engine and therefore follows;
        // clicks depend on the layout it gives.
        explicit Run(const fs::path& data) : session(Options(data)) {
            platform::UiSystem::Get(session.engine()).SetScreenSize({1280.f, 720.f});
        }
        static platform::SessionOptions Options(const fs::path& data) {
            // Each run meets the services fresh, as a new process does.
            platform::AnalyticsService::SetCurrent(nullptr);
            platform::AdNetwork::SetCurrent(nullptr);
            platform::SessionOptions o;
            o.scene = "brenk_Consent";
            // The same folder for each run is what carries consent from one session to the next.
            o.dataDir = data;
            o.contentRoots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
            return o;
        }
        // Runs frames of 1/60 s until pred holds or the time is used up, and returns whether it
        // held. The 2 ms is real time for work on other threads.
        template <class Pred>
        bool Until(Pred pred, double seconds) {
            return FramesUntil(session.engine(), pred, seconds, 1.0 / 60.0, std::chrono::milliseconds(2), &session.scenes());
        }
        bool UntilScene(const std::string& name, double seconds) {
            return Until([&] { return platform::SceneManager::GetActiveScene().name == name; }, seconds);
        }
        // A failed assertion leaves only this function, so the caller carries on and its next
        // check has to notice.
        void Click(const std::string& path) { ASSERT_TRUE(ClickAt(session.engine(), path)) << path; }
        platform::AppSession session;
    };

    fs::path data;
    platform::LogCapture logs;
};

TEST_F(StartupChain, FirstStartConsentsLaterStartsShowTheSplashAndWithdrawingAsksAgain) {
    {
        // The enclosing block ends this session before the next one opens the same folder.
        Run first(data);
        ASSERT_TRUE(first.session.sceneLoaded());
        ASSERT_TRUE(first.Until([] { return ActiveAt("ConsentCanvas/ConsentUntick"); }, 2.0));
        EXPECT_NE(PictureAt("ConsentCanvas/ConsentUntick").find("ConsentS1.jpg"), std::string::npos);
        first.Click("ConsentCanvas/ConsentUntick/TickButton");
        // The result is ignored on purpose: if the picture never comes, the check on the next line
        // fails and names it.
        first.Until([] { return !PictureAt("ConsentCanvas/ConsentTick").empty(); }, 1.0);
        EXPECT_NE(PictureAt("ConsentCanvas/ConsentTick").find("ConsentS2.jpg"), std::string::npos);
        first.Click("ConsentCanvas/ConsentTick/OkButton");
        EXPECT_EQ(platform::KeyValueStore::Current().GetInt("ConsentAd"), 1);
        ASSERT_TRUE(first.UntilScene("brenk_Loader", 0.1));
        ASSERT_TRUE(first.UntilScene("brenk_Main_menu", 60.0)) << "2 s, then the load";
    }
    // Checked after the first session has closed, when its files should be complete.
    EXPECT_TRUE(fs::exists(data / "analytics.jsonl")) << "recorded beside the saved progress";
    {
        Run second(data);
        ASSERT_TRUE(second.Until([] { return !PictureAt("ConsentCanvas/UserSplash").empty(); }, 2.0));
        EXPECT_TRUE(ActiveAt("ConsentCanvas/UserSplash"));
        EXPECT_FALSE(ActiveAt("ConsentCanvas/ConsentUntick"));
        MouseClick(second.session.engine());
        ASSERT_TRUE(second.UntilScene("brenk_Loader", 0.05)) << "a click moves on at once";
        ASSERT_TRUE(second.UntilScene("brenk_Main_menu", 60.0));
        second.Click(kPrivacyButton);
        second.Until([] { return ActiveAt(kOutboundLinks); }, 1.0);
        // A condition that never holds simply runs 0.5 s, or 30 frames, so the privacy panel can
        // settle before the button is pressed.
        second.Until([] { return false; }, 0.5);
        // No frame runs after this click, so the withdrawal has to reach the disk through the
        // click itself or the end of the session.
        second.Click(std::string(kOutboundLinks) + "/WithdrawConsent");
    }
    {
        Run third(data);
        EXPECT_TRUE(third.Until([] { return ActiveAt("ConsentCanvas/ConsentUntick"); }, 2.0)) << "asked again";
        EXPECT_FALSE(ActiveAt("ConsentCanvas/UserSplash"));
    }
    // One capture spans all three runs, so an error in any of them fails the test.
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

}  // namespace
