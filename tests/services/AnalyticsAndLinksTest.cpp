// Analytics switched on by the loader (and off again by withdrawing consent), the rotating
// cross-promotion icon, and the outbound links opened through the platform's handler.
#include <fstream>
#include <iterator>
#include <regex>

#include "StartupFixture.h"
#include "platform/scene/ContentRoots.h"
#include "services/Cross_promotion.h"
#include "services/QuillHandler.h"
#include "state/Keys.h"

namespace {

using game::PrefKeys;
using namespace wildscope::testing;

class AnalyticsTest : public StartupFixture {};

// `enabled` is whether events are being collected and `launched` is whether the handler reports
// itself on. They are separate fields because they differ when the data folder cannot be made:
// launched is true there, enabled false.
struct AnalyticsCase {
    const char* name;
    bool online, consent, folderMissing;
    bool enabled, launched;
};
class AnalyticsStart : public AnalyticsTest, public ::testing::WithParamInterface<AnalyticsCase> {};

TEST_P(AnalyticsStart, CollectionIsOnOnlyWhenOnlineConsentedAndAvailable) {
    const auto& c = GetParam();
    // The data folder would sit below a regular file, so it cannot be created. The service takes
    // ownership of the new object, and `analytics` is reassigned with it so that later checks look
    // at the object in use. This has to happen before the loader scene starts its check.
    if (c.folderMissing) {
        std::ofstream(dir / "blocker") << "a file where a folder should be";
        analytics = new platform::LocalAnalytics(dir / "blocker" / "data");
        platform::AnalyticsService::SetCurrent(std::unique_ptr<platform::AnalyticsService>(analytics));
    }
    SetOnline(c.online);
    keys().SetInt(PrefKeys::ConsentAd, c.consent ? 1 : 0);
    ASSERT_TRUE(LoadScene("brenk_Loader"));
    // The result is not checked, because a case in which neither condition comes true simply uses
    // up the 1 s limit and is judged by the expectations below.
    StepUntil([&] { return analytics->IsCollectionEnabled() || logs.Contains("Quill"); }, 1.0, 1.0 / 60.0, true);
    EXPECT_EQ(analytics->IsCollectionEnabled(), c.enabled);
    EXPECT_EQ(game::QuillHandler::instance->isQuillEnabled, c.launched);
    EXPECT_EQ(logs.Count("Could not resolve all Quill dependencies: UnavailableMissing"), c.folderMissing ? 1u : 0u);
    // AnalyticsEvents() also returns an empty list when the journal cannot be opened, so this
    // holds whether the file is absent or merely has no lines.
    if (!c.enabled) {
        EXPECT_TRUE(AnalyticsEvents().empty());
    }
}

// Each later row changes one input of the first row, so a failure points at that input. The names
// become part of the test names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Analytics, AnalyticsStart,
                         ::testing::Values(AnalyticsCase{"OnlineWithConsent", true, true, false, true, true},
                                           AnalyticsCase{"Offline", false, true, false, false, false},
                                           AnalyticsCase{"ConsentWithdrawn", true, false, false, false, false},
                                           AnalyticsCase{"DependencyMissing", true, true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, RecordsStartScenesAndPlayTimeLocallyUntilConsentIsWithdrawn) {
    keys().SetInt(PrefKeys::ConsentAd, 1);
    ASSERT_TRUE(LoadScene("brenk_Loader"));
    // The check runs on its own thread: give it wall time while the loader waits its 2 s.
    for (int i = 0; i < 100 && !analytics->IsCollectionEnabled(); ++i) {
        // At 5 ms a turn the loop gives the check at least half a second of real time (100 x 5 ms)
        // before it gives up.
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(StepUntilScene("brenk_Main_menu", 60.0));
    Step();
    auto events = AnalyticsEvents();
    // An assertion rather than an expectation, since indexes 0 to 3 are read next. The expected
    // order is the app start, the loader scene, the loader's play time, then the menu, so play
    // time is written on leaving a scene and before the next scene's line.
    ASSERT_GE(events.size(), 4u);
    EXPECT_NE(events[0].find("\"event\":\"app_start\""), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("\"scene\":\"brenk_Loader\""), std::string::npos) << events[1];
    // Both field orders are accepted, because the order of keys in a JSON object carries no
    // meaning.
    EXPECT_TRUE(std::regex_search(events[2], std::regex("\"event\":\"play_time\".*\"scene\":\"brenk_Loader\"|"
                                                        "\"scene\":\"brenk_Loader\".*\"event\":\"play_time\"")))
        << events[2];
    EXPECT_NE(events[3].find("\"scene\":\"brenk_Main_menu\""), std::string::npos) << events[3];

    OpenPrivacy();
    ClickObject(std::string(kOutboundLinks) + "/WithdrawConsent");
    EXPECT_FALSE(analytics->IsCollectionEnabled());
    // Counted after the click, so a line written by the withdrawal itself would not matter. The
    // scene change that follows is the kind of event that added lines earlier in this test.
    const size_t after = AnalyticsEvents().size();
    platform::SceneManager::LoadScene("second_ads");
    Step(3);
    EXPECT_EQ(AnalyticsEvents().size(), after) << "nothing more is recorded";
}

// A linked analytics.jsonl is refused, never appended through: once any file it pointed at got
// the game's JSON lines (as root, system files too).
TEST_F(AnalyticsTest, ALinkedJournalIsNeverWrittenThrough) {
    const auto target = dir / "not-the-game's";
    std::ofstream(target) << "kept\n";
    std::filesystem::create_directories(analytics->file().parent_path());
    std::filesystem::create_symlink(target, analytics->file());
    // get() blocks until the check is finished. The link is already in place by then, and the next
    // two calls go on in spite of the refusal, so the target is compared after everything that
    // could start a recording.
    EXPECT_EQ(analytics->CheckAndFixDependenciesAsync().get(), platform::DependencyStatus::UnavailablePermission);
    analytics->CreateDefaultInstance();
    analytics->SetAnalyticsCollectionEnabled(true);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "kept\n");
}

// A sound the game cannot read is a warning and the menu still opens: once one unreadable click
// sound refused the whole main menu.
TEST_F(AnalyticsTest, AnUnreadableClickSoundStillOpensTheMainMenu) {
    const auto root = dir / "damaged";
    std::filesystem::create_directories(root / "sounds");
    // The text starts with the RIFF tag, but bytes 8 to 11 hold " not" where a wave file has
    // "WAVE". This folder holds nothing else, so the rest of the menu's content has to come from
    // the other two roots.
    std::ofstream(root / "sounds" / "button_click.wav") << "RIFF but not a sound";
    platform::ContentRoots::Set({root, WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT});
    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    Step(3);
    EXPECT_EQ(activeScene(), "brenk_Main_menu");
}

class CrossPromotionTest : public StartupFixture {
protected:
    // Reads the icon number from the picture's file name: "ui/promo_icon2.png" gives 2. A missing
    // picture or a different path gives -1, which matches none of the expected lists.
    int IconShown(const char* path = kCrossPromotion) {
        static const std::regex icon("ui/promo_icon([0-9])\\.png");
        std::smatch m;
        std::string p = PictureOf(path);
        return std::regex_match(p, m, icon) ? std::stoi(m[1]) : -1;
    }
    // The icons shown at start and after each of `changes` rotations.
    std::vector<int> Rotation(int changes, const char* path = kCrossPromotion) {
        // The list has `changes` + 1 entries: one read after the first frame, then one after each
        // 2.5 s. Four changes give five entries over 10 s.
        Step();
        std::vector<int> shown{IconShown(path)};
        for (int i = 0; i < changes; ++i) {
            StepSeconds(2.5);
            shown.push_back(IconShown(path));
        }
        return shown;
    }
};

struct RotationCase {
    const char* name;
    int stored;  // -1: nothing stored
    std::vector<int> shown;
};
class IconRotation : public CrossPromotionTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(IconRotation, ThreeIconsTurnEveryTwoAndAHalfSecondsFromTheStoredOne) {
    if (GetParam().stored >= 0) keys().SetInt(PrefKeys::IconNum, GetParam().stored);
    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    EXPECT_EQ(Rotation(4), GetParam().shown);
    // The last icon shown must also be the stored one, which is what lets a later start resume. In
    // the second row the icons run 2, 0, 1, 2, 0 and 0 is left in the store.
    EXPECT_EQ(keys().GetInt(PrefKeys::IconNum), GetParam().shown.back());
}

// With three icons the number after 2 is 0. A stored 7 restarts at 0 and is not wrapped, since 7
// modulo 3 would begin at 1.
INSTANTIATE_TEST_SUITE_P(Icons, IconRotation,
                         ::testing::Values(RotationCase{"NothingStored", -1, {0, 1, 2, 0, 1}},
                                           RotationCase{"ResumesWhereItStopped", 2, {2, 0, 1, 2, 0}},
                                           RotationCase{"StoredBeyondTheIconsStartsAtZero", 7, {0, 1, 2, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromotionTest, SingleIconStaysAndIsWrittenZero) {
    keys().SetInt(PrefKeys::IconNum, 1);
    std::string error;
    LoadText(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Promo", "components": [{"type": "UiRect"}, {"type": "Image"},
          {"type": "Cross_promotion", "fields": {"Icons": [{"asset": "ui/promo_icon1.png"}],
                                                 "IconURLs": ["https://wildscope.example/games/one"]}}]}]}]})",
             &error);
    ASSERT_EQ(error, "");
    // The 1s are the digit in the file name, not a position. The only icon is at position 0, which
    // is why the stored 1 is expected to become 0 below.
    EXPECT_EQ(Rotation(3, "C/Promo"), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(keys().GetInt(PrefKeys::IconNum), 0);
    EXPECT_EQ(Obj("C/Promo")->GetComponent<game::Cross_promotion>()->linkToOpen(), "https://wildscope.example/games/one");
}

class LinksTest : public StartupFixture {};

TEST_F(LinksTest, ButtonsOpenTheirConfiguredAddressesThroughThePlatformHandler) {
    ASSERT_TRUE(LoadScene("brenk_Consent"));
    ASSERT_TRUE(StepUntilActive("ConsentCanvas/ConsentUntick"));
    ClickObject("ConsentCanvas/ConsentUntick/PrivacyButton");

    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    Step();
    ClickObject(kCrossPromotion);
    OpenPrivacy();
    ClickObject(std::string(kOutboundLinks) + "/MoreGames");
    ClickObject(std::string(kOutboundLinks) + "/PrivacyPolicy");
    // Comparing the whole list checks the order as well, and that each of the four clicks opened
    // exactly one address.
    EXPECT_EQ(platform::UrlOpener::Recorded(),
              (std::vector<std::string>{"https://wildscope.example/privacy", "https://wildscope.example/games/ridgeline",
                                        "https://wildscope.example/games", "https://wildscope.example/privacy"}));
}

TEST_F(LinksTest, OfflineTheCrossPromotionIsHiddenAndOpensNothing) {
    SetOnline(false);
    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    Step();
    auto* promo = Obj(kCrossPromotion);
    ASSERT_TRUE(promo);
    EXPECT_FALSE(promo->activeSelf());
    // A hidden icon cannot be clicked, so the method is called directly to show that it opens
    // nothing offline by itself.
    promo->GetComponent<game::Cross_promotion>()->OpenCrossPromoLink();
    EXPECT_TRUE(platform::UrlOpener::Recorded().empty());
}

// Every address in the shipped content is https under the reserved .example domain.
TEST(ShippedAddresses, AreHttpsUnderTheExampleDomain) {
    // Takes any quoted text with a scheme, not just https, so that a plain http or file address is
    // found and then fails the stricter pattern. That one allows only a slash or the end after
    // ".example", so a longer host name fails too.
    const std::regex url("\"([a-zA-Z]+://[^\"]*)\"");
    const std::regex ours("https://([a-z0-9-]+\\.)*[a-z0-9-]+\\.example(/[^\"]*)?");
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(WILDSCOPE_SOURCE_CONTENT)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), url), end; it != end; ++it, ++seen)
            EXPECT_TRUE(std::regex_match((*it)[1].str(), ours)) << e.path() << ": " << (*it)[1];
    }
    // Without a minimum the test would pass if the folder held no JSON files or the pattern
    // stopped matching.
    EXPECT_GE(seen, 6);
}

}  // namespace
