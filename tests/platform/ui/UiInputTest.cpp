// The input system's pointers reach the UI: the test feed's mouse and fingers, frame by frame,
// click the menu scene's buttons and drag its slider, and game code can tell a UI click apart.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"
#include "UiTestSupport.h"

namespace {

using namespace platform;
using uitest::MenuProbe;

// Game code that fires on a left click unless the click belongs to the UI.
class Shooter : public Behaviour {
public:
    int shots = 0;
    void Update() override {
        const Vector2 mouse(Input::mousePosition());
        if (Input::GetMouseButtonDown(0) && !UiEventSystem::IsPointerOverUi(mouse)) ++shots;
    }
};

class UiInputTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        InputSystem::Reset();
        UiFixture::SetUp();
        InputSystem::SetScreenSize(1920, 1080);
        ASSERT_TRUE(LoadScene("menu"));
        shooter = Spawn("Rifle")->AddComponent<Shooter>();
        Step();
        probe = Find("Menu")->GetComponent<MenuProbe>();
    }
    void TearDown() override {
        UiFixture::TearDown();
        InputSystem::Reset();
    }
    void Mouse(Vector2 at, bool down) {
        InputSystem::SetMousePosition(at);
        InputSystem::SetKey(KeyCode::Mouse0, down);
        Step();
    }
    MenuProbe* probe = nullptr;
    Shooter* shooter = nullptr;
};

// The menu at 1920x1080: "Play" (300x120 px) at the centre; the volume track from x 660 to 1260 at y 840.
struct PointerCase {
    const char* name;
    bool touch;
    Vector2 down, up;
    bool cancel;
    int plays;
};

class PointerClicks : public UiInputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerClicks, RunTheSceneBindingOnlyForAClickOnTheButton) {
    const PointerCase& c = GetParam();
    if (c.touch) {
        InputSystem::BeginTouch(7, c.down);
        Step();
        if (c.up != c.down) InputSystem::MoveTouch(7, c.up);
        Step();
        InputSystem::EndTouch(7, c.cancel);
        Step(2);
    } else {
        Mouse(c.down, true);
        if (c.up != c.down) Mouse(c.up, true);
        Mouse(c.up, false);
        Step();
        // The press that went to the button is not a shot; one on the open screen is.
        EXPECT_EQ(shooter->shots, UiEventSystem::IsPointerOverUi(c.down) ? 0 : 1);
    }
    EXPECT_EQ(probe->plays, c.plays);
    EXPECT_EQ(probe->choices, c.plays ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(ui().pointersDown(), 0u) << "every pointer is released";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, PointerClicks,
    ::testing::Values(PointerCase{"MouseAtCentre", false, {960, 540}, {960, 540}, false, 1},
                      PointerCase{"MouseOutside", false, {100, 1000}, {100, 1000}, false, 0},
                      PointerCase{"MouseDraggedOff", false, {960, 540}, {960, 700}, false, 0},
                      PointerCase{"TouchAtCentre", true, {960, 540}, {960, 540}, false, 1},
                      PointerCase{"TouchSlidesWithinButton", true, {900, 520}, {1050, 580}, false, 1},
                      PointerCase{"TouchCanceled", true, {960, 540}, {960, 540}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInputTest, MouseDragMovesTheSliderAndItsBindingGetsTheValues) {
    auto* slider = Find("Volume")->GetComponent<Slider>();
    Mouse({661, 840}, true);    // 0.017 rounds to 0: unchanged, no call
    Mouse({1032, 840}, true);   // 6.2 -> 6
    Mouse({1500, 840}, true);   // past the end: 10
    Mouse({1500, 840}, false);
    Mouse({700, 840}, false);   // released: hovering moves nothing
    EXPECT_EQ(probe->volumes, (std::vector<float>{6.f, 10.f}));
    EXPECT_EQ(slider->value, 10.f);
    EXPECT_EQ(shooter->shots, 0);
}

}  // namespace
