// The consent screen: first and later starts, the tick and OK path through the UI pointer, the
// splash wait and the tap past it, withdrawing consent, and pictures that are missing, damaged
// or behind a prefix.
#include <fstream>

#include "StartupFixture.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/StartupPicture.h"
#include "state/Keys.h"

namespace {

using game::PrefKeys;
using namespace wildscope::testing;

class ConsentTest : public StartupFixture {};

// The unticked and the ticked panel each have their own TickButton and OkButton, so a click has to
// name the panel that is showing at that moment.
constexpr const char* kUntick = "ConsentCanvas/ConsentUntick";
constexpr const char* kTick = "ConsentCanvas/ConsentTick";
constexpr const char* kSplash = "ConsentCanvas/UserSplash";

TEST_F(ConsentTest, FirstStartAsksTickSwapsPicturesOkStoresConsentAndLeavesForTheLoader) {
    ASSERT_TRUE(LoadScene("brenk_Consent"));
    ASSERT_TRUE(StepUntilActive(kUntick)) << "the unticked panel shows once its picture is in";
    EXPECT_TRUE(EndsWith(PictureOf(kUntick), "/wildscope_ConsentS1.jpg")) << PictureOf(kUntick);
    EXPECT_FALSE(Obj(kSplash)->activeSelf());
    EXPECT_FALSE(Obj(kTick)->activeSelf());
    // Longer than the 50 s after which the splash of a later start moves on, so this shows that
    // the timeout does not apply while consent is being asked for.
    StepSeconds(60);
    EXPECT_EQ(activeScene(), "brenk_Consent") << "nothing times out without consent";

    ClickObject(std::string(kUntick) + "/TickButton");
    EXPECT_TRUE(Obj(kTick)->activeSelf());
    EXPECT_FALSE(Obj(kUntick)->activeSelf());
    EXPECT_TRUE(EndsWith(PictureOf(kTick), "/wildscope_ConsentS2.jpg"));
    ClickObject(std::string(kTick) + "/TickButton");
    EXPECT_TRUE(Obj(kUntick)->activeSelf()) << "untick swaps back";
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 0) << "ticking alone records nothing";

    ClickObject(std::string(kUntick) + "/TickButton");
    ClickObject(std::string(kTick) + "/OkButton");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 1);
    // The OK click only requests the scene; the change is visible after the next frame.
    Step();
    EXPECT_EQ(activeScene(), "brenk_Loader");
    EXPECT_EQ(keys().GetString(PrefKeys::GameId), "wildscope_");
    EXPECT_EQ(logs.Count("filenotfound"), 0u);
}

// OK without the tick is no consent: the game goes on, stores nothing and records nothing; the
// privacy panel of the menu takes the consent later.
TEST_F(ConsentTest, OkWithoutTheTickGoesOnWithoutConsentWhichThePrivacyPanelGivesLater) {
    // Online is set explicitly so that a missing connection cannot be the reason analytics stays
    // off.
    SetOnline(true);
    ASSERT_TRUE(LoadScene("brenk_Consent"));
    ASSERT_TRUE(StepUntilActive(kUntick));
    ClickObject(std::string(kUntick) + "/OkButton");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 0);
    // GetInt gives 0 for a key that was never stored as well, so only HasKey can tell "nothing
    // stored" from a stored refusal.
    EXPECT_FALSE(keys().HasKey(std::string(PrefKeys::ConsentAd))) << "nothing stored at all";
    ASSERT_TRUE(StepUntilScene("brenk_Loader", 0.1));
    StepSeconds(1.0);
    EXPECT_FALSE(platform::AnalyticsService::Current().IsCollectionEnabled()) << "analytics stays off";

    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    Step();
    OpenPrivacy();
    ClickObject(std::string(kOutboundLinks) + "/GiveConsent");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 1);
    ClickObject(std::string(kOutboundLinks) + "/WithdrawConsent");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 0);
}

struct SplashCase {
    const char* name;
    bool click;
    // Seconds allowed after the click or after the 48 s wait. Left alone, 48 + 2.5 = 50.5 s covers
    // the 50 s splash; a click gets 0.05 s, which is three frames at 60 a second.
    double leaveAfterAtMost;
};

class SplashStart : public ConsentTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashStart, LaterStartShowsTheSplashAndMovesOnAfterFiftySecondsOrAtOnceOnAClick) {
    keys().SetInt(PrefKeys::ConsentAd, 1);
    ASSERT_TRUE(LoadScene("brenk_Consent"));
    // The picture is loaded from a file in the background, so the test waits for it to arrive
    // before it looks at the panels.
    ASSERT_TRUE(StepUntil([&] { return !PictureOf(kSplash).empty(); }, 2.0, 1.0 / 60.0, true));
    EXPECT_TRUE(EndsWith(PictureOf(kSplash), "/wildscope_UserSplash.jpg"));
    EXPECT_TRUE(Obj(kSplash)->activeInHierarchy());
    EXPECT_FALSE(Obj(kUntick)->activeSelf());
    EXPECT_FALSE(Obj(kTick)->activeSelf());
    if (GetParam().click) {
        MouseClick();
    } else {
        // The picture may already have taken up to 2 s, so 48 s is the longest wait that does not
        // run past the 50 s mark.
        StepSeconds(48);
        EXPECT_EQ(activeScene(), "brenk_Consent") << "the splash waits its 50 s";
    }
    EXPECT_TRUE(StepUntilScene("brenk_Loader", GetParam().leaveAfterAtMost));
}

INSTANTIATE_TEST_SUITE_P(Consent, SplashStart,
                         ::testing::Values(SplashCase{"LeftAlone", false, 2.5}, SplashCase{"Clicked", true, 0.05}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, WithdrawingConsentInTheMenuMakesTheNextStartAskAgain) {
    keys().SetInt(PrefKeys::ConsentAd, 1);
    ASSERT_TRUE(LoadScene("brenk_Main_menu"));
    Step();
    OpenPrivacy();
    ClickObject(std::string(kOutboundLinks) + "/WithdrawConsent");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 0);
    // A few frames give a wrongly running start-up the chance to leave the menu before the scene
    // is checked.
    Step(3);
    EXPECT_EQ(activeScene(), "brenk_Main_menu") << "the disabled controller in the menu runs no start-up";

    ASSERT_TRUE(LoadScene("brenk_Consent"));
    // Consent stored as 0 is treated like consent never given: the question comes back and the
    // splash stays hidden.
    EXPECT_TRUE(StepUntilActive(kUntick));
    EXPECT_FALSE(Obj(kSplash)->activeSelf());
}

// Bad pictures and prefixes: one clear line each, no file outside the asset folder read, and the
// unticked panel always shows so consent can be given.
struct BadInput {
    const char* name;
    const char* prefix;
    const char* logged;   // fragment of the one line about ConsentS1
    bool pictureShown;    // ConsentS1 reached the panel
};

class ConsentBadInput : public ConsentTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ConsentBadInput, ScreenStillLetsThePlayerConsent) {
    const BadInput& c = GetParam();
    const std::string name = c.name;
    // These changes touch only the test's private copy of the pictures, and they are made before
    // the scene loads because the screen reads the files when it starts.
    if (name == "MissingPicture") std::filesystem::remove(assets / "wildscope_ConsentS1.jpg");
    // The first three bytes are the usual start of a JPEG, so the file looks like a picture until
    // its contents are decoded. Opening with trunc drops the real picture's bytes.
    if (name == "DamagedJpeg") std::ofstream(assets / "wildscope_ConsentS1.jpg", std::ios::trunc) << "\xff\xd8\xff not a picture";
    if (name == "FolderPrefix") {
        std::filesystem::create_directories(assets / "pack");
        // The move also drops the old prefix: wildscope_ConsentS1.jpg becomes pack/ConsentS1.jpg,
        // which is what the prefix "pack/" followed by the plain name leads to.
        for (const char* f : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"})
            std::filesystem::rename(assets / (std::string(kPrefix) + f), assets / "pack" / f);
    }
    // "../" plus ConsentS1.jpg names exactly this copy. Because the file exists and is readable,
    // an empty panel shows that the prefix was refused and not that the picture was missing.
    if (name == "PrefixLeavesAssets")  // a readable picture just outside: it must not be used
        std::filesystem::copy_file(assets / "wildscope_ConsentS1.jpg", assets.parent_path() / "ConsentS1.jpg");

    ASSERT_TRUE(LoadScene("brenk_Consent"));
    keys().SetString(PrefKeys::GameId, c.prefix);  // after GameId's creation, before the screen's start
    ASSERT_TRUE(StepUntilActive(kUntick)) << "consent can always be given";
    // The panel can show without its picture, so another half second lets pending loads finish
    // before pictures and log lines are counted.
    StepSeconds(0.5, 1.0 / 60.0);
    EXPECT_EQ(PictureOf(kUntick).empty(), !c.pictureShown) << PictureOf(kUntick);
    // Tests for an empty fragment by its terminating zero. A case with a fragment wants that line
    // exactly once, so a repeated report fails as well as a missing one.
    if (c.logged[0]) {
        EXPECT_EQ(logs.Count(c.logged), 1u) << "one line for ConsentS1";
    } else {
        EXPECT_EQ(logs.Count("filenotfound"), 0u);
    }
    if (name == "FolderPrefix") {
        EXPECT_TRUE(EndsWith(PictureOf(kUntick), "/pack/ConsentS1.jpg"));
    }

    ClickObject(std::string(kUntick) + "/TickButton");
    ClickObject(std::string(kTick) + "/OkButton");
    EXPECT_EQ(keys().GetInt(PrefKeys::ConsentAd), 1);
    EXPECT_TRUE(StepUntilScene("brenk_Loader", 0.1));
}

// In the last row a literal % is escaped as %25 in the address, so "%2e%2e/" is looked for as a
// folder of that very name and is never turned into "..".
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentBadInput,
    ::testing::Values(BadInput{"MissingPicture", "wildscope_", "filenotfoundcannot open", false},
                      BadInput{"DamagedJpeg", "wildscope_", "ConsentS1.jpg cannot be shown", false},
                      BadInput{"FolderPrefix", "pack/", "", true},
                      BadInput{"PrefixLeavesAssets", "../", "leads outside the asset folder; ConsentS1.jpg", false},
                      BadInput{"EscapedPrefixLeavesAssets", "%2e%2e/", "%2e%2e/ConsentS1.jpg: ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupPictureAddress, IsTheAssetFolderSlashPrefixAndNameAsAFileAddress) {
    using game::StartupPicture;
    // Four slashes are right here: three belong to the file scheme and the fourth begins the
    // absolute folder path.
    EXPECT_EQ(StartupPicture::Address("/opt/ws/streaming", "pack/", "UserSplash.jpg"),
              "file:////opt/ws/streaming/pack/UserSplash.jpg");
    EXPECT_EQ(StartupPicture::Address("/opt/ws/streaming", "", "UserSplash.jpg"), "file:////opt/ws/streaming/UserSplash.jpg");
    // The % has to be escaped, or decoding the address would read it and the characters behind it
    // as an escape. "50%25_" decodes back to "50%_".
    EXPECT_EQ(StartupPicture::Address("/s", "50%_", "a.jpg"), "file:////s/50%25_a.jpg") << "a literal % stays one";
    std::string error;
    // "pack/../../" goes one folder down and two up, ending above the asset folder. The last one
    // contains a control character.
    for (const char* bad : {"../", "pack/../../", "pack\x01/"})
        EXPECT_FALSE(StartupPicture::SafeAddress("/opt/ws/streaming", bad, "a.jpg", error)) << bad;
    // Resolved, this is wildscope_a.jpg directly in the asset folder, so the test is on where the
    // path ends and not on whether it contains "..".
    EXPECT_TRUE(StartupPicture::SafeAddress("/opt/ws/streaming", "pack/../wildscope_", "a.jpg", error))
        << "a detour that stays inside is fine";
}

}  // namespace
