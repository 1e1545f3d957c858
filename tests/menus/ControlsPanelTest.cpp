// The controls and display settings in the shipped main menu, reached by clicks from the main
// buttons and by keyboard focus: each row changes what it names at once, and every value is back
// after a new process opens the same saved-progress folder.
#include <functional>

#include "MenuFixture.h"
#include "menus/ControlsPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/TestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "state/PlayerSettings.h"

namespace menutest {
namespace {

using game::PlayerSettings;
using platform::KeyValueStore;

// Parent of every settings row; tests append the row name and then the control, as in
// "/Look/More".
constexpr const char* kBox = "MainMenuCanvas/ControlsPanel/Box";

// One axis name can have several bindings, such as "Mouse X" for both the mouse and the controller
// stick, so the type is part of the search. The first match wins. Callers read the result without
// a null check, so the binding they ask for has to exist, and they look it up afresh for each
// reading.
const platform::AxisBinding* Binding(const std::string& name, platform::AxisType type) {
    for (const auto& b : InputSystem::bindings())
        if (b.name == name && b.type == type) return &b;
    return nullptr;
}
float MouseLookPerCount() { return Binding("Mouse X", platform::AxisType::MouseMovement)->sensitivity; }

// Gives each test its own saved-progress folder, so defaults really are defaults and nothing leaks
// into the store the other tests use. Settings live in statics of the input, audio and settings
// code, which is why set-up, tear-down and Restart() all have to reset or reapply them.
class ControlsPanel : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // A real store in a folder of its own, as a player's.
        previous_ = KeyValueStore::SetCurrent(KeyValueStore::Open(dir_.path()));
        platform::AudioSystem::Get().Reset();
        // Has to come after the store is swapped, since the settings are read from the current
        // store; the new folder is empty, so this applies the defaults.
        PlayerSettings::ApplyAll();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        // The scene is torn down first, while the test's store is still current. The swap back
        // then comes before dir_ is destroyed with the fixture, so the temporary store is closed
        // before its folder goes.
        KeyValueStore::SetCurrent(std::move(previous_));
        platform::AudioSystem::Get().Reset();
        InputSystem::Reset();
        PlayerSettings::scopeFactor = 1.f;
    }
    // Follows the player's route from main menu to settings to controls. Each Settle() lets the
    // slide-in finish, because Click() fails on a control that is covered or not yet shown.
    void OpenPanel() {
        Open("brenk_Main_menu");
        Settle();
        Click("MainMenuCanvas/MainMenuPanel/SettingsButton");
        Settle();
        Click("MainMenuCanvas/SettingsPanel/Box/ControlsButton");
        Settle();
        ASSERT_TRUE(Shown(kBox));
    }
    std::string Value(const std::string& row) { return TextOf(std::string(kBox) + "/" + row + "/Value"); }
    // A new process: the store opened afresh on the same folder, the settings applied from it.
    void Restart() {
        // The new store is opened while the old one still exists; the old one is handed back by
        // SetCurrent and dropped at the end of this statement. The one saved in previous_ is not
        // touched.
        KeyValueStore::SetCurrent(KeyValueStore::Open(dir_.path()));
        InputSystem::Reset();
        platform::AudioSystem::Get().Reset();
        // Bindings, audio and scope factor are set back before ApplyAll(), so a changed value seen
        // afterwards has come from the folder and not from memory.
        PlayerSettings::scopeFactor = 1.f;
        PlayerSettings::ApplyAll();
    }

    wildscope_test::TempDir dir_;
    std::unique_ptr<KeyValueStore> previous_;
};

TEST_F(ControlsPanel, DefaultsFeelLikeAPcShooter) {
    // 15 degrees per look unit at the view's default sensitivity: a full turn in 35 cm of an 800-dpi mouse.
    const float degreesPerCount = MouseLookPerCount() * 15.f;
    // 360 / degrees gives mouse counts per turn, / 800 gives inches and * 2.54 centimetres. A
    // sensitivity of about 0.00218 is 0.0327 degrees per count, so 11024 counts, 13.8 inches or 35
    // cm.
    const float cmPerTurn = 360.f / degreesPerCount / 800.f * 2.54f;
    EXPECT_GT(cmPerTurn, 30.f);
    EXPECT_LT(cmPerTurn, 40.f);
    EXPECT_FALSE(Binding("Mouse Y", platform::AxisType::MouseMovement)->invert);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 1.f);
}

TEST_F(ControlsPanel, EachRowChangesWhatItNamesAndSurvivesANewProcess) {
    OpenPanel();
    // Read before the first click, because the Look row is checked against 1.1 times this starting
    // value.
    const float look = MouseLookPerCount();
    struct Row {
        const char* button;  // under the box
        const char* row;
        const char* shows;   // the row's value after one click
        std::function<bool()> applied;
    };
    // One click per row, never undone, so the same table serves again after the restart. The
    // applied checks read the live input, audio and screen state, not the panel. For PadLook, 11
    // is the shown 1.10 times a base of 10.
    const std::vector<Row> rows{
        {"Look/More", "Look", "1.10", [&] { return std::abs(MouseLookPerCount() - look * 1.1f) < 1e-6f; }},
        {"Scope/Less", "Scope", "0.90", [] { return std::abs(PlayerSettings::scopeFactor - 0.9f) < 1e-6f; }},
        {"Invert/Toggle", "Invert", "ON",
         [] { return Binding("Mouse Y", platform::AxisType::MouseMovement)->invert; }},
        {"Master/Less", "Master", "90%", [] { return std::abs(platform::AudioListener::volume - 0.9f) < 1e-6f; }},
        {"Effects/Less", "Effects", "90%", [] { return std::abs(platform::AudioSource::effectsVolume - 0.9f) < 1e-6f; }},
        {"Fullscreen/Toggle", "Fullscreen", "FULL SCREEN", [] { return platform::Screen::requested.fullscreen; }},
        {"Resolution/More", "Resolution", "1600x900", [] { return platform::Screen::requested.width == 1600; }},
        {"Vsync/Toggle", "Vsync", "OFF", [] { return !platform::Screen::requested.vsync; }},
        {"FrameCap/Less", "FrameCap", "60", [] { return platform::Screen::requested.maxFps == 60; }},
        {"PadLook/More", "PadLook", "1.10",
         [] { return std::abs(Binding("Mouse X", platform::AxisType::ControllerAxis)->sensitivity - 11.f) < 1e-5f; }},
        {"PadDeadZone/More", "PadDeadZone", "22%",
         [] { return std::abs(Binding("Horizontal", platform::AxisType::ControllerAxis)->dead - 0.22f) < 1e-6f; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        const int serial = platform::Screen::requestSerial;
        Click(std::string(kBox) + "/" + r.button);
        EXPECT_EQ(Value(r.row), r.shows);
        EXPECT_TRUE(r.applied()) << "not applied at once";
        const std::string name = r.row;
        // These four rows must raise the request serial by exactly one; any other row must leave
        // it alone, so a volume click does not touch the window.
        const bool display = name == "Fullscreen" || name == "Resolution" || name == "Vsync" || name == "FrameCap";
        EXPECT_EQ(platform::Screen::requestSerial, serial + (display ? 1 : 0)) << "the window is asked once";
    }

    Restart();
    // Checked before the panel is opened again, so ApplyAll() alone has to bring the values back,
    // without help from the menu.
    for (const Row& r : rows) EXPECT_TRUE(r.applied()) << r.row << " was lost with the process";
    OpenPanel();
    for (const Row& r : rows) EXPECT_EQ(Value(r.row), r.shows) << r.row;
}

TEST_F(ControlsPanel, KeysRebindByPressingTheNewKeyAndResetToTheDefaults) {
    OpenPanel();
    using A = PlayerSettings::Action;
    const std::string reload = std::string(kBox) + "/Key" + std::to_string(static_cast<int>(A::Reload));
    Click(reload + "/Rebind");
    EXPECT_EQ(Value("Key" + std::to_string(static_cast<int>(A::Reload))), "press a key");
    Key(KeyCode::Escape);  // keeps the old key and leaves the panel open
    EXPECT_EQ(PlayerSettings::Key(A::Reload), KeyCode::R);
    // A few frames in which an Escape passed on to the panel would have time to close it.
    Step(3);
    EXPECT_TRUE(Shown(kBox));

    Click(reload + "/Rebind");
    Key(KeyCode::F);
    EXPECT_EQ(Value("Key" + std::to_string(static_cast<int>(A::Reload))), "F");
    // Key() has already released F, so it is pressed again and held while the button is read.
    InputSystem::SetKey(KeyCode::F, true);
    Step(1);
    EXPECT_TRUE(platform::Input::GetButton("Reload")) << "F reloads at once";
    InputSystem::SetKey(KeyCode::F, false);
    Step(1);

    // Taking a key another action holds swaps them, so no key does two things.
    const std::string thermal = std::string(kBox) + "/Key" + std::to_string(static_cast<int>(A::Thermal));
    Click(thermal + "/Rebind");
    Key(KeyCode::F);
    // Before this Reload held F and Thermal held T; Thermal takes F and Reload is given T in
    // exchange.
    EXPECT_EQ(PlayerSettings::Key(A::Thermal), KeyCode::F);
    EXPECT_EQ(PlayerSettings::Key(A::Reload), KeyCode::T);
    // A forward key on the axis: the arrows stay beside it.
    Click(std::string(kBox) + "/Key0/Rebind");
    Key(KeyCode::I);
    InputSystem::SetKey(KeyCode::I, true);
    // The key is held for ten frames and only the sign is checked, so the test does not depend on
    // how fast the axis rises.
    Step(10);
    EXPECT_GT(platform::Input::GetAxis("Vertical"), 0.f);
    InputSystem::SetKey(KeyCode::I, false);
    Step(2);

    Restart();
    EXPECT_EQ(PlayerSettings::Key(A::Thermal), KeyCode::F);
    EXPECT_EQ(PlayerSettings::ButtonKeyLabel("Thermal"), "F");
    OpenPanel();
    Click(std::string(kBox) + "/ResetKeys");
    // Relies on the actions being numbered from 0 to kActions - 1 without gaps, the same numbers
    // that name the "Key0", "Key1" rows.
    for (int i = 0; i < PlayerSettings::kActions; ++i)
        EXPECT_EQ(PlayerSettings::Key(static_cast<A>(i)), PlayerSettings::DefaultKey(static_cast<A>(i)));
    EXPECT_EQ(PlayerSettings::ButtonKeyLabel("Reload"), "R");
}

TEST_F(ControlsPanel, ReachedAndClosedWithTheKeyboard) {
    Open("brenk_Main_menu");
    Settle();
    Click("MainMenuCanvas/MainMenuPanel/SettingsButton");
    Settle();
    // Walk the focus to the way in and press it with Enter.
    for (int i = 0; i < 12 && Focused() != Get("MainMenuCanvas/SettingsPanel/Box/ControlsButton"); ++i)
        Key(i < 6 ? KeyCode::DownArrow : KeyCode::LeftArrow);
    // The walk stops at the button or after twelve presses, six down and six left, so this tells
    // whether it got there.
    ASSERT_EQ(Focused(), Get("MainMenuCanvas/SettingsPanel/Box/ControlsButton"));
    Key(KeyCode::Return);
    Settle();
    ASSERT_TRUE(Shown(kBox));
    Key(KeyCode::UpArrow);
    ASSERT_TRUE(Focused());
    EXPECT_TRUE(Focused()->transform()->IsChildOf(*Get(kBox)->transform())) << Focused()->name();
    // Escape goes back one level only: the controls close and the settings box under them is
    // shown.
    Key(KeyCode::Escape);
    Settle();
    EXPECT_FALSE(Shown(kBox));
    EXPECT_TRUE(Shown("MainMenuCanvas/SettingsPanel/Box"));
}

// Bad numbers are pulled to the nearest end of their range, not to the default: -40 reads as the
// smallest look percentage and 99 as the last resolution. Bad key names do fall back to the
// action's default key, here R and the left mouse button.
TEST_F(ControlsPanel, NonsenseInTheStoreReadsAsTheDefaults) {
    auto& store = KeyValueStore::Current();
    store.SetInt("LookSensitivity", -40);
    store.SetInt("Resolution", 99);
    store.SetString("KeyReload", "NoSuchKey");
    store.SetString("KeyFire", "Escape");  // a reserved key is never taken
    PlayerSettings::ApplyAll();
    EXPECT_EQ(PlayerSettings::Percent(PlayerSettings::Value::Look), PlayerSettings::RangeOf(PlayerSettings::Value::Look).minPercent);
    EXPECT_EQ(PlayerSettings::Resolution(), static_cast<int>(PlayerSettings::Resolutions().size()) - 1);
    EXPECT_EQ(PlayerSettings::Key(PlayerSettings::Action::Reload), KeyCode::R);
    EXPECT_EQ(PlayerSettings::Key(PlayerSettings::Action::Fire), KeyCode::Mouse0);
}

}  // namespace
}  // namespace menutest
