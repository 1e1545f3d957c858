// The main menu, its settings and dialogs, the choosers and the level lists, on the shipped scenes.
#include "MenuFixture.h"
#include <functional>

#include "level/brenk_Game_Controller.h"
#include "menus/Guns_Selection.h"
#include "menus/QualityChoice.h"
#include "menus/LevelSelections_brenk.h"
#include "menus/brenk_LevelSelections.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/TestSupport.h"
#include "platform/device/UrlOpener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "state/GlobalScripts.h"
#include "support/GpuScene.h"

namespace menutest {
namespace {

using game::PrefKeys;
using game::SettingPanel;

// Object paths, parent to child with slashes, as Click, Shown, Get and TextOf take them. MC stays
// above SET and ENV: these strings are built at start-up in the order they are written, and the
// later two are made from it.
const std::string MC = "MainMenuCanvas";
const std::string SET = MC + "/SettingsPanel/Box";
const std::string ENV = MC + "/LevelSelection/EnvPanel";
const std::string FOREST = "LevelCanvas/ForestList";
const std::string SNOW = "LevelCanvas/SnowList";

// Compares whole lines, not parts of them: looking for "2" is not satisfied by a longer message
// that merely contains a 2.
bool LoggedAlone(const platform::LogCapture& logs, const std::string& line) {
    for (const auto& l : logs.lines())
        if (l.text == line) return true;
    return false;
}

// Every test on this fixture begins with the main menu already open. A test that changes the store
// before the menu reads it has to open the scene again, as the tests of a new run do.
class MainMenuScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Open("brenk_Main_menu");
    }
    // Looked up afresh on each call, because opening a scene again brings new objects; a slider
    // pointer kept from before Open must not be used after it. The result of Get is used
    // unchecked, so the slider has to exist in the open scene.
    platform::Slider* QualitySlider() { return Get(SET + "/QualitySlider")->GetComponent<platform::Slider>(); }
};

TEST_F(MainMenuScreen, QualityTruncatesAndSoundTogglesAndBothLastIntoTheNextRun) {
    EXPECT_EQ(logs.ErrorCount(), 0u);
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    // A slider that stops between levels: 2.7 is level 2, logged as the number alone.
    auto* slider = QualitySlider();
    // Whole-number steps are switched off so that the slider can rest at 2.7. The level must then
    // come from cutting off the fraction: 2.7 gives 2, where rounding would give 3.
    slider->wholeNumbers = false;
    slider->SetValue(2.7f);
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(LoggedAlone(logs, "2"));
    slider->wholeNumbers = true;
    // Level 4 is also the value that the second run further down must find in the store.
    slider->SetValue(4.f);
    EXPECT_EQ(TextOf(SET + "/QualityName"), "Very High");

    Click(SET + "/SoundButton");
    EXPECT_TRUE(platform::AudioListener::pause);
    // The flag reads the other way round from its name: issound is true while the sound is off, in
    // step with AudioListener::pause and the SoundOff mark.
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(Shown(SET + "/SoundOff"));
    Click(SET + "/SoundButton");
    EXPECT_FALSE(platform::AudioListener::pause);
    EXPECT_FALSE(SettingPanel::issound);
    Click(SET + "/SoundButton");  // leave it off for the next run

    // A new run of the program: the statics start afresh, the store remembers.
    SettingPanel::ResetForTests();
    // Both are set to something other than what was saved, level 3 against 4 and unpaused against
    // paused. If opening the menu did not bring the saved settings back, the checks below would
    // see these values instead.
    platform::QualitySettings::SetQualityLevel(3);
    platform::AudioListener::pause = false;
    Open("brenk_Main_menu");
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 4);
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(platform::AudioListener::pause);
    EXPECT_FLOAT_EQ(QualitySlider()->Value(), 4.f);
}

// The first start measures the GPU, picks a level and stores it where the settings panel keeps its
// own: the panel shows it, and once the player moves the slider later starts keep the player's.
class FirstStartQuality : public wildscope::testing::GpuScene<MenuFixture, 320, 240> {};

TEST_F(FirstStartQuality, ChosenOnceShownInTheSettingsAndOverridden) {
    auto& store = platform::KeyValueStore::Current();
    // The key holds the level plus one, so 0 is free to mean that nothing has been chosen yet.
    // Level 0 is stored as 1 and level 5 as 6.
    ASSERT_EQ(store.GetInt(SettingPanel::kQualityKey), 0);
    // Without a renderer the call answers -1 and leaves the key at 0, so a later start that has a
    // GPU can still measure and choose.
    EXPECT_EQ(game::QualityChoice::OnFirstStart(nullptr), -1) << "no GPU, nothing to measure";
    EXPECT_EQ(store.GetInt(SettingPanel::kQualityKey), 0);

    SettingPanel::ResetForTests();
    const int chosen = game::QualityChoice::OnFirstStart(renderer_.get());
    // A real choice is a level from 0 to 5; -1 is the answer for no choice made, and it would fail
    // here.
    ASSERT_GE(chosen, 0);
    ASSERT_LE(chosen, 5);
    EXPECT_EQ(store.GetInt(SettingPanel::kQualityKey), chosen + 1);
    Open("brenk_Main_menu");
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    platform::GameObject* sliderObject = Get(SET + "/QualitySlider");
    ASSERT_NE(sliderObject, nullptr);
    auto* slider = sliderObject->GetComponent<platform::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), float(chosen));
    // Picks a level that is sure to differ from the measured one: 1 becomes 2, and anything else
    // becomes 1. Were they equal, the last check could not tell the player's choice from the
    // measured one.
    const int other = chosen == 1 ? 2 : 1;
    slider->SetValue(float(other));

    // The next start: the player's level stands and nothing is measured again.
    SettingPanel::ResetForTests();
    // The stored key is no longer 0, so the call answers -1 even though a renderer is at hand.
    EXPECT_EQ(game::QualityChoice::OnFirstStart(renderer_.get()), -1);
    Open("brenk_Main_menu");
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), other);
}

// With a GPU the clicked scale reaches the renderer on the next frame: the menu's 3D backdrop draws
// at half the size, the picture stays the screen's size, and the full size lets the view go again.
TEST_F(FirstStartQuality, RenderScaleClickedReachesTheRenderer) {
    Open("brenk_Main_menu");
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    // The button steps from 100 to 70 and then to 50, so two clicks reach half size.
    for (int i = 0; i < 2; ++i) Click(SET + "/RenderScale");  // 70, 50
    Settle();
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 0.5f);
    // Read while the half-size view still exists. The drop in bytes after the return to full size
    // is then the size of that view alone.
    const std::int64_t halfBytes = renderer_->textureBytes();
    const platform::ImageRgba8 img = frame();
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    Click(SET + "/RenderScale");  // round to the full size
    Settle();
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 1.f);
    // Half of 320 by 240 is 160 by 120, which is 19200 pixels; at 8 bytes each that makes 153600
    // bytes to be given back.
    EXPECT_EQ(halfBytes - renderer_->textureBytes(), std::int64_t{8} * 160 * 120) << "the half-size view, let go";
    // The render scale is a static setting that outlives the scene, so it is put back for the
    // tests that follow.
    SettingPanel::ResetForTests();
}

// The kill cam (on until switched off) and the frame-time read-out (off until switched on) are
// switched in the settings and kept in the store, where the gameplay scene reads them.
TEST_F(MainMenuScreen, KillCamAndFrameTimeSwitches) {
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    // Both keys are worded so that a missing entry, read as 0, gives the default: KillCamOff at 0
    // leaves the kill cam on, and ShowFps at 0 leaves the read-out off. The marks in the panel
    // both stand for "off", so at the start one is hidden and the other shown.
    EXPECT_FALSE(Shown(SET + "/KillCamOff"));
    EXPECT_TRUE(Shown(SET + "/FpsOff"));
    Click(SET + "/KillCamButton");
    Click(SET + "/FpsButton");
    EXPECT_EQ(keys().GetInt(PrefKeys::KillCamOff), 1);
    EXPECT_EQ(keys().GetInt(PrefKeys::ShowFps), 1);
    EXPECT_TRUE(Shown(SET + "/KillCamOff"));
    EXPECT_FALSE(Shown(SET + "/FpsOff"));
    Click(SET + "/KillCamButton");
    EXPECT_EQ(keys().GetInt(PrefKeys::KillCamOff), 0);
    EXPECT_FALSE(Shown(SET + "/KillCamOff"));
}

// The kill-cam style steps through every style by its button, round to the first, and comes back
// from a store opened afresh on the same folder, as a new process would.
TEST_F(MainMenuScreen, KillCamStyleStepsRoundAndSurvivesANewProcess) {
    wildscope_test::TempDir dir;
    // SetCurrent hands back the store that was in use. It is kept and put back at the end, so that
    // the tests after this one do not work on this folder.
    auto previous = platform::KeyValueStore::SetCurrent(platform::KeyValueStore::Open(dir.path()));
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    const std::string label = SET + "/KillCamStyle/Label";
    EXPECT_EQ(TextOf(label), "Classic") << "the default is the kill cam that played before";
    auto* panel = platform::FindObjectOfType<SettingPanel>();
    ASSERT_TRUE(panel);
    // Taken by value, because the panel belongs to the scene that is replaced further down, while
    // the names are still needed after that.
    const auto styles = panel->killCamStyles;
    ASSERT_GE(styles.size(), 8u);
    // The count starts at 1 because the first click already leaves style 0, and it runs up to the
    // size itself to cover the step round. With 8 styles, click 7 gives 7 and click 8 gives 8 % 8
    // = 0.
    for (size_t i = 1; i <= styles.size(); ++i) {
        Click(SET + "/KillCamStyle");
        const size_t want = i % styles.size();
        EXPECT_EQ(keys().GetInt(PrefKeys::KillCamStyle), static_cast<int>(want));
        EXPECT_EQ(TextOf(label), styles[want]);
    }
    // The loop ended on style 0, so two more clicks leave style 2 for the new process to find.
    Click(SET + "/KillCamStyle");
    Click(SET + "/KillCamStyle");
    // The new store is opened before SetCurrent swaps the old one out, so the test does not count
    // on a save made when the old store is dropped.
    platform::KeyValueStore::SetCurrent(platform::KeyValueStore::Open(dir.path()));
    Open("brenk_Main_menu");
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    EXPECT_EQ(TextOf(label), styles[2]);
    platform::KeyValueStore::SetCurrent(std::move(previous));
}

// The menus' music loops on every menu screen while the switch is on; switched off it falls
// silent at once and stays off on the next screen and in a new process.
TEST_F(MainMenuScreen, MenuMusicFollowsItsSwitchAcrossScreensAndRuns) {
    wildscope_test::TempDir dir;
    auto previous = platform::KeyValueStore::SetCurrent(platform::KeyValueStore::Open(dir.path()));
    // Searches again at every call, since each opened screen has its own music object. It gives
    // null when the object or its source is absent, which the ASSERT in the loop rules out before
    // the source is used.
    auto music = [&]() -> platform::AudioSource* {
        GameObject* go = Get("MenuMusic");
        return go ? go->GetComponent<platform::AudioSource>() : nullptr;
    };
    const std::string screens[] = {"brenk_Main_menu", "brenk_LevelSelections", "brenk_GunShop"};
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        Open(screen);
        ASSERT_TRUE(music());
        EXPECT_TRUE(music()->isPlaying());
        EXPECT_TRUE(music()->loop);
        EXPECT_LE(music()->volume, 0.3f) << "quiet under the clicks";
    }
    Open("brenk_Main_menu");
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    EXPECT_FALSE(Shown(SET + "/MusicOff"));
    Click(SET + "/MusicButton");
    EXPECT_FALSE(music()->isPlaying());
    EXPECT_TRUE(Shown(SET + "/MusicOff"));
    // The music switch acts on the music's source and leaves the listener alone; pausing the
    // listener, as the sound switch does, would silence everything.
    EXPECT_FALSE(platform::AudioListener::pause) << "the other sounds play on";
    Open("brenk_LevelSelections");
    // Two frames go by before the check, so that music which starts with the scene's first frames
    // would be caught.
    Step(2);
    EXPECT_FALSE(music()->isPlaying());
    // Statics reset and a store opened afresh on the same folder stand for a new process: the
    // silence that follows has to come from what was saved.
    SettingPanel::ResetForTests();
    platform::KeyValueStore::SetCurrent(platform::KeyValueStore::Open(dir.path()));
    Open("brenk_Main_menu");
    Step(2);
    EXPECT_FALSE(music()->isPlaying());
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    EXPECT_TRUE(Shown(SET + "/MusicOff"));
    Click(SET + "/MusicButton");
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_EQ(keys().GetInt(PrefKeys::MusicOff), 0);
    platform::KeyValueStore::SetCurrent(std::move(previous));
}

// The 3D view's render scale steps down by its button on the quality row, round to the full size,
// and a new run puts the stored scale back before anything draws.
TEST_F(MainMenuScreen, RenderScaleStepsDownRoundAndComesBackNextRun) {
    Click(MC + "/MainMenuPanel/SettingsButton");
    Settle();
    const std::string button = SET + "/RenderScale";
    EXPECT_EQ(TextOf(button + "/Label"), "3D view 100%");
    // Three clicks make one full round and end at 100. The store keeps whole percents and the
    // quality settings a fraction, so 70 in the store is 0.7 there.
    for (int want : {70, 50, 100}) {
        Click(button);
        EXPECT_EQ(keys().GetInt(PrefKeys::RenderScale), want);
        EXPECT_FLOAT_EQ(platform::QualitySettings::GetRenderScale(), float(want) / 100.f);
        EXPECT_EQ(TextOf(button + "/Label"), "3D view " + std::to_string(want) + "%");
    }
    Click(button);  // 70% for the next run

    SettingPanel::ResetForTests();
    // The reset has put the scale back to 1, so the 0.7 after Open can come from the stored 70 and
    // not from a static left over.
    EXPECT_FLOAT_EQ(platform::QualitySettings::GetRenderScale(), 1.f);
    Open("brenk_Main_menu");
    EXPECT_FLOAT_EQ(platform::QualitySettings::GetRenderScale(), 0.7f);
    // Puts the scale back to full size, so the tests that follow do not draw at 70%.
    SettingPanel::ResetForTests();
}

// The dialog is reached in both ways, by Escape and by the Exit button. Answering No has to leave
// no quit request behind, or the check after Yes would prove nothing.
TEST_F(MainMenuScreen, ExitDialogOpensOnEscapeClosesOnNoAndQuitsOnYes) {
    Key(KeyCode::Escape);
    ASSERT_TRUE(Shown(MC + "/ExitPanel"));
    Click(MC + "/ExitPanel/Dialog/No");
    EXPECT_FALSE(Shown(MC + "/ExitPanel"));
    EXPECT_TRUE(Shown(MC + "/MainMenuPanel/PlayButton"));
    EXPECT_FALSE(Shown(MC + "/LevelSelection"));
    EXPECT_FALSE(platform::Application::IsQuitRequested());
    Click(MC + "/MainMenuPanel/ExitButton");
    Click(MC + "/ExitPanel/Dialog/Yes");
    EXPECT_TRUE(platform::Application::IsQuitRequested());
    // The request is held outside the fixture, so it is cleared here for the tests that follow.
    platform::Application::ClearQuitRequest();
}

TEST_F(MainMenuScreen, TheSelectionPanelSpringsInInRealTime) {
    // Nearly stops game time, to show that the Play button sets it back to 1.
    platform::Time::timeScale = 0.001f;
    Click(MC + "/MainMenuPanel/PlayButton");
    EXPECT_EQ(platform::Time::timeScale, 1.f) << "the mode chooser runs the menu at normal speed";
    // Slowed again after the click had restored it. At this scale 0.6 real seconds are 0.0006 game
    // seconds, so a slide run on game time would hardly have moved by the checks below.
    platform::Time::timeScale = 0.001f;
    auto* rect = Get(MC + "/LevelSelection")->GetComponent<platform::UiRect>();
    // The panel starts more than 100 units to the right of its resting place at 0 and must be
    // within half a unit of it after 0.6 s.
    EXPECT_GT(rect->anchoredPosition.x, 100.f);
    StepSeconds(0.6);
    EXPECT_NEAR(rect->anchoredPosition.x, 0.f, 0.5f);
    EXPECT_FALSE(Shown(MC + "/MainMenuPanel"));
}

// A finger works the menu as the mouse does.
TEST_F(MainMenuScreen, RateAndMoreOpenTheStorePagesOnATap) {
    const auto mode = platform::UrlOpener::GetMode();
    // In this mode the addresses are noted for Recorded() to return. The mode found at the start
    // is put back at the end, since it is shared by the whole program.
    platform::UrlOpener::SetMode(platform::UrlOpener::Mode::Record);
    platform::UrlOpener::ClearRecorded();
    for (const char* b : {"RateButton", "MoreButton"}) {
        auto* r = Get(MC + "/MainMenuPanel/" + b)->GetComponent<platform::UiRect>();
        // The layout is brought up to date first, so that the rectangle read next is where the
        // button stands now and the finger lands on its centre.
        platform::UiSystem::Get(*engine).Layout();
        const platform::Rect box = r->screenRect();
        InputSystem::BeginTouch(1, {box.x + box.width * 0.5f, box.y + box.height * 0.5f});
        // A frame runs between touching and lifting, so the press and the release are seen as
        // separate events; both in one frame could be missed as a tap.
        Step(1);
        InputSystem::EndTouch(1);
        Step(2);
    }
    EXPECT_EQ(platform::UrlOpener::Recorded(),
              (std::vector<std::string>{"https://store.wildscope.example/apps/wildscope", "https://wildscope.example/games"}));
    platform::UrlOpener::ClearRecorded();
    platform::UrlOpener::SetMode(mode);
    game::brenk_Game_Controller::Forest = false;
}

TEST_F(MainMenuScreen, PrivacyViewHidesTheMainButtonsUntilClosed) {
    Click(MC + "/PrivacyButton");
    EXPECT_TRUE(Shown(MC + "/PrivacyPanel"));
    // The buttons are checked one by one, and the same four again after closing, so one that stays
    // hidden is reported by its name.
    for (const char* b : {"PlayButton", "RateButton", "MoreButton", "ExitButton"})
        EXPECT_FALSE(Shown(MC + "/MainMenuPanel/" + b)) << b;
    Click(MC + "/PrivacyPanel/Box/Close");
    EXPECT_FALSE(Shown(MC + "/PrivacyPanel"));
    for (const char* b : {"PlayButton", "RateButton", "MoreButton", "ExitButton"})
        EXPECT_TRUE(Shown(MC + "/MainMenuPanel/" + b)) << b;
}

// The environment chooser against the forest progress: snow opens from 14, its padlock goes at 15.
TEST_F(MenuFixture, SnowIsRefusedBelowForestProgress14) {
    // For a given forest progress: whether the snow card leads on to the level list, and whether
    // its padlock is showing.
    struct Case {
        int unlocked;
        bool enters, padlock;
    };
    // The values sit on both sides of the two limits. At 14 they disagree: the padlock is still
    // drawn, yet the card already lets the player in.
    for (const Case c : {Case{0, false, true}, Case{13, false, true}, Case{14, true, true}, Case{15, true, false}}) {
        SCOPED_TRACE(c.unlocked);
        keys().SetInt(PrefKeys::Unlocked, c.unlocked);
        // Both choices go back to forest before each round. An admitted round leaves SelectLevels
        // at 1 and Forest false, and a refused one after it could then not show that it changed
        // nothing.
        keys().SetInt(PrefKeys::SelectLevels, 0);
        game::brenk_Game_Controller::Forest = true;
        Open("brenk_Main_menu");
        Click(MC + "/MainMenuPanel/PlayButton");
        Settle();
        Click(MC + "/LevelSelection/ModePanel/HuntingCard");
        EXPECT_EQ(keys().GetInt(PrefKeys::ModeOpen), 1);
        EXPECT_EQ(Shown(ENV + "/SnowCard/SnowLock"), c.padlock);
        Click(ENV + "/SnowCard");
        // Entering sets both records of the environment, the stored SelectLevels and the static
        // Forest. A refusal leaves both as they were, stays on the scene, shows the message and
        // keeps the border on the forest card.
        if (c.enters) {
            EXPECT_EQ(SceneName(), "brenk_LevelSelections");
            EXPECT_FALSE(game::brenk_Game_Controller::Forest);
            EXPECT_EQ(keys().GetInt(PrefKeys::SelectLevels), 1);
        } else {
            EXPECT_EQ(SceneName(), "brenk_Main_menu");
            EXPECT_TRUE(Shown(ENV + "/ShowMsg"));
            EXPECT_TRUE(game::brenk_Game_Controller::Forest);
            EXPECT_EQ(keys().GetInt(PrefKeys::SelectLevels), 0);
            EXPECT_TRUE(Shown(ENV + "/ForestBorder"));
            EXPECT_FALSE(Shown(ENV + "/SnowBorder"));
        }
    }
}

class LevelLists : public MenuFixture {
protected:
    // Levels count from 0 in the code and from 1 in the object names: level 0 is Level1 and level
    // 29 is Level30.
    static std::string Tile(const std::string& list, int level) {
        return list + "/View/Content/Level" + std::to_string(level + 1);
    }
    bool Locked(const std::string& list, int level) { return Shown(Tile(list, level) + "/Lock"); }
    bool Marked(const std::string& list, int level) { return Shown(Tile(list, level) + "/Marker"); }
};

TEST_F(LevelLists, ProgressBeyondTheListIsClampedToTheLastLevel) {
    // Thirty buttons: the fifteen hunts, the hybrid level and the fourteen missions.
    struct Case {
        int stored, shown;
    };
    // 20 lies inside the list, 29 is its last level, and 45 is past the end and has to come back
    // as 29.
    for (const Case c : {Case{20, 20}, Case{29, 29}, Case{45, 29}}) {
        SCOPED_TRACE(c.stored);
        keys().SetInt(PrefKeys::Unlocked, c.stored);
        Open("brenk_LevelSelections");
        // The corrected number is written back to the store, not just used for drawing.
        EXPECT_EQ(keys().GetInt(PrefKeys::Unlocked), c.shown);
        // The progress is itself a level that can be played, so the padlocks start one after it:
        // at 20, levels 0 to 20 are open and 21 to 29 locked; at 29 none is locked.
        for (int i = 0; i < 30; ++i) EXPECT_EQ(Locked(FOREST, i), i > c.shown) << i;
        EXPECT_TRUE(Marked(FOREST, c.shown));
        EXPECT_FALSE(Marked(FOREST, c.shown - 1));
    }
}

// A saved progress below the list reads as level 0: once -1 locked level 0 and the bot waited forever.
TEST_F(LevelLists, ProgressBelowTheListReadsAsTheFirstLevel) {
    // Here too the corrected value goes back into the store, and level 0 must be open and
    // startable while level 1 stays locked.
    keys().SetInt(PrefKeys::Unlocked, -1);
    Open("brenk_LevelSelections");
    EXPECT_EQ(keys().GetInt(PrefKeys::Unlocked), 0);
    EXPECT_FALSE(Locked(FOREST, 0));
    EXPECT_TRUE(Locked(FOREST, 1));
    Click(Tile(FOREST, 0));
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(Shown(FOREST + "/Start"));
}

TEST_F(LevelLists, TheMissionTilesScrollIntoViewByWheelAndBackByDrag) {
    // Opens every level, so that the last tile can show the Start button once it has been scrolled
    // to.
    keys().SetInt(PrefKeys::Unlocked, 29);
    Open("brenk_LevelSelections");
    auto& ui = platform::UiSystem::Get(*engine);
    auto centreOf = [&](const std::string& path) {
        // Scrolling moves the tiles, so the layout is refreshed before each rectangle is read; an
        // old one would aim at where the tile used to be.
        ui.Layout();
        const platform::Rect b = Get(path)->GetComponent<platform::UiRect>()->screenRect();
        return platform::Vector2{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
    };
    // A tile counts as reachable if the ray at its centre meets the tile or something inside it,
    // such as a label. A tile scrolled out of the view is not hit there, even though it still
    // exists.
    auto catches = [&](const std::string& path) {
        GameObject* hit = ui.Raycast(centreOf(path));
        return hit && (hit == Get(path) || hit->transform()->IsChildOf(*Get(path)->transform()));
    };
    EXPECT_TRUE(catches(Tile(FOREST, 0)));
    EXPECT_FALSE(catches(Tile(FOREST, 29)));
    // The view's centre falls between tiles: the wheel works there too.
    const platform::Vector2 gap = centreOf(FOREST + "/View");
    InputSystem::SetMousePosition(gap);
    // A frame passes so that the pointer is over the view before the wheel turns.
    Step(1);
    InputSystem::ScrollWheel(-30.f);
    Step(2);
    EXPECT_FALSE(catches(Tile(FOREST, 0)));
    Click(Tile(FOREST, 29));
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 29);
    EXPECT_TRUE(Shown(FOREST + "/Start"));
    // Dragging down brings the first row back.
    InputSystem::SetMousePosition(gap);
    // The pointer goes back to the gap and a frame runs before the button goes down, so the drag
    // starts there and not on the tile clicked last.
    Step(1);
    InputSystem::SetKey(KeyCode::Mouse0, true);
    Step(1);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 50 take the pointer 500 units down in all, with a frame for each step so
        // that the list sees a moving drag and not one jump.
        InputSystem::SetMousePosition(gap - platform::Vector2{0.f, 50.f * i});
        Step(1);
    }
    InputSystem::SetKey(KeyCode::Mouse0, false);
    // Two frames let the release end the drag before the next click begins.
    Step(2);
    Click(Tile(FOREST, 0));
    // The index was 29 after the earlier click, so 0 shows that this click really reached the
    // first tile.
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 0);
}

TEST_F(LevelLists, ALockedLevelTakesTheHighlightButCannotBeStarted) {
    keys().SetInt(PrefKeys::Unlocked, 2);
    Open("brenk_LevelSelections");
    EXPECT_TRUE(Shown(FOREST));
    EXPECT_FALSE(Shown(SNOW));
    EXPECT_FALSE(Locked(FOREST, 2));
    EXPECT_TRUE(Locked(FOREST, 3));
    EXPECT_TRUE(Marked(FOREST, 2));
    // Level 1 is within the progress of 2: choosing it offers Start and lights Selected2, the
    // highlights being numbered from 1 like the tiles.
    Click(Tile(FOREST, 1));
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 1);
    EXPECT_TRUE(Shown(FOREST + "/Start"));
    EXPECT_TRUE(Shown(FOREST + "/View/Content/Selected2"));
    // Level 6 is locked, yet it still becomes the current level and takes the highlight from level
    // 1. What keeps it from being played is that the Start button is hidden again, so the index by
    // itself says nothing about whether a level is open.
    Click(Tile(FOREST, 6));
    EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 6);
    EXPECT_FALSE(Shown(FOREST + "/Start"));
    EXPECT_FALSE(Shown(FOREST + "/View/Content/Selected2"));
    EXPECT_TRUE(Shown(FOREST + "/View/Content/Selected7"));
}

// The snow list: reached levels keep their padlock below forest progress 14 and can be started
// only from 15; its current level is marked through the forest controller.
TEST_F(LevelLists, SnowListFollowsBothProgressKeys) {
    struct Case {
        int forest;
        bool padlocked, startable;
    };
    // The padlock and Start change at different values. At 10 the reached level is padlocked, at
    // 14 the padlock is gone but there is no Start, and at 15 Start appears.
    for (const Case c : {Case{10, true, false}, Case{14, false, false}, Case{15, false, true}}) {
        SCOPED_TRACE(c.forest);
        keys().SetInt(PrefKeys::Unlocked, c.forest);
        // The snow list's own progress stays at 3 in all rounds, so the differences come from the
        // forest progress alone. Level 4 lies beyond it and is locked each time.
        keys().SetInt(PrefKeys::Unlocked1, 3);
        // A stored 1 makes the scene open with the snow list; it has to be written before Open,
        // like the two progress values.
        keys().SetInt(PrefKeys::SelectLevels, 1);
        Open("brenk_LevelSelections");
        EXPECT_TRUE(Shown(SNOW));
        EXPECT_FALSE(Shown(FOREST));
        EXPECT_EQ(Locked(SNOW, 3), c.padlocked);
        EXPECT_TRUE(Locked(SNOW, 4));
        EXPECT_TRUE(Marked(SNOW, 3));
        Click(Tile(SNOW, 3));
        EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 3);
        EXPECT_EQ(Shown(SNOW + "/Start"), c.startable);
    }
}

TEST_F(LevelLists, TheBackButtonReturnsToTheMainMenu) {
    Open("brenk_LevelSelections");
    Click("LevelCanvas/BackMain");
    EXPECT_EQ(SceneName(), "brenk_Main_menu");
}

// The menus' handlers each reached from the control a player presses, on the shipped scenes.
TEST_F(MainMenuScreen, EveryHandlerIsPressedFromItsControl) {
    const std::string MAIN = MC + "/MainMenuPanel";
    const std::string HUNTER = MC + "/HunterPanel";
    // One row for each handler: a name for the failure message, the scene to open, the presses in
    // order, and a check of what the last press should have done.
    struct Case {
        const char* handler;
        std::string scene;
        std::vector<std::string> presses;  // the last press reaches the handler
        std::function<bool()> done;
    };
    // The checks are lambdas that run after the presses, so they read the screen and the store as
    // they are then, not as they were when the table was built.
    const Case cases[] = {
        {"ChangePlayer", "brenk_Main_menu", {MAIN + "/HunterButton"},
         [&] { return !Shown(MAIN) && Shown(HUNTER); }},
        {"OnOkay", "brenk_Main_menu", {MAIN + "/HunterButton", HUNTER + "/Dialog/OkButton"},
         [&] { return Shown(MAIN) && !Shown(HUNTER); }},
        {"SelectBtton", "brenk_Main_menu", {MAIN + "/HunterButton", HUNTER + "/Dialog/HuntButton"},
         [&] { return Shown(MC + "/LevelSelection") && keys().GetInt(PrefKeys::Selection) == 0 && !Shown(MAIN); }},
        {"Back", "brenk_Main_menu", {MAIN + "/PlayButton", MC + "/LevelSelection/ModePanel/ModeBack"},
         [&] { return Shown(MAIN) && !Shown(MC + "/LevelSelection"); }},
        {"AllBordersoff", "brenk_Main_menu",
         {MAIN + "/PlayButton", MC + "/LevelSelection/ModePanel/HuntingCard", ENV + "/SnowCard", ENV + "/ShowMsg/Dialog/MsgOk",
          ENV + "/EnvBack"},
         [&] { return !Shown(ENV + "/ForestBorder") && !Shown(ENV + "/SnowBorder"); }},
        {"SelectLevelAnimal, AllSelectorsOff", "brenk_LevelSelections", {FOREST + "/View/Content/Level8"},
         [&] { return game::brenk_LevelSelections::AnimalName == "Bear"; }},
        {"RateUs", "brenk_Main_menu", {MC + "/PrivacyButton", MC + "/PrivacyPanel/Box/OutboundLinks/OtherHunt"},
         [&] {
             return platform::UrlOpener::Recorded() ==
                    std::vector<std::string>{"https://store.wildscope.example/apps/ridgeline?hl=en_US"};
         }},
        {"Select_Env", "brenk_LevelSelections", {"LevelCanvas/BackMain"}, [&] { return SceneName() != "brenk_LevelSelections"; }},
        {"LevelSelections_brenk.Environmen_Sel", "brenk_LevelSelections", {FOREST + "/View/Content/Level1", FOREST + "/Start"},
         [&] { return game::brenk_Game_Controller::Forest && Shown("LevelCanvas/Loading"); }},
        {"Select_Gun", "brenk_GunShop", {"ShopCanvas/RifleList/Rifle3"},
         [&] { return game::Guns_Selection::g_no == 3 && Shown("ShopCanvas/Spec3"); }},
        {"Guns_Selected", "brenk_GunShop", {"ShopCanvas/RifleList/Rifle2", "ShopCanvas/Parts/ViewAll"},
         [&] { return game::Guns_Selection::g_no == 2 && Shown("ShopCanvas/Lock"); }},
        // MUTE goes back to the main buttons with every sound paused until a level starts.
        {"OnOK", "brenk_Main_menu", {MAIN + "/PlayButton", MC + "/LevelSelection/ModePanel/ModeQuiet"},
         [&] { return platform::AudioListener::pause && !Shown(MC + "/LevelSelection") && Shown(MAIN); }},
        {"OnReset", "brenk_Main_menu", {MAIN + "/SettingsButton", SET + "/ResetMissions"},
         [&] { return keys().GetInt(PrefKeys::CurrentMission) == 0 && game::GlobalScripts::CurrLevelIndex == 0; }},
        {"Musicfun", "brenk_Main_menu", {MAIN + "/SettingsButton", SET + "/MusicButton"},
         [&] { return SettingPanel::ismusic && keys().GetInt(PrefKeys::MusicOff) == 1 && Shown(SET + "/MusicOff"); }},
    };
    const auto mode = platform::UrlOpener::GetMode();
    platform::UrlOpener::SetMode(platform::UrlOpener::Mode::Record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        platform::UrlOpener::ClearRecorded();
        // The starting values are chosen to differ from what the rows expect, so that a handler
        // which did nothing would fail: Selection goes from 5 to 0, CurrentMission from 4 to 0 and
        // the level index from 9 to 0, while the cleared animal name must become "Bear".
        keys().SetInt(PrefKeys::Selection, 5);
        keys().SetInt(PrefKeys::CurrentMission, 4);
        keys().SetInt(PrefKeys::MusicOff, 0);
        game::GlobalScripts::CurrLevelIndex = 9;
        // The statics are reset after the store is written and before the scene opens, so nothing
        // an earlier row switched, such as the music, carries over into this one.
        SettingPanel::ResetForTests();
        platform::AudioListener::pause = false;
        game::brenk_LevelSelections::AnimalName.clear();
        game::brenk_Game_Controller::Forest = false;
        Open(c.scene);
        Settle();
        for (const std::string& p : c.presses) {
            Click(p);
            // Panels slide in and scenes may change after a press, so things settle before the
            // next control is looked for.
            Settle();
        }
        EXPECT_TRUE(c.done());
        EXPECT_EQ(logs.ErrorCount(), 0u);
        // Emptied after each row, so an error is counted against the handler that caused it and
        // not against all the rows after it.
        logs.Clear();
    }
    platform::UrlOpener::ClearRecorded();
    platform::UrlOpener::SetMode(mode);
    // Forest is a static that some rows set, so it is left false for whatever runs next.
    game::brenk_Game_Controller::Forest = false;
}

}  // namespace
}  // namespace menutest
