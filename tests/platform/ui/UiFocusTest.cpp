// Keyboard and controller focus: moves between reachable controls, presses, sliders and the
// cancel list, with the focus skipping controls under a dialog.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Slider.h"
#include "UiTestSupport.h"

namespace {

using namespace platform;

class UiFocusTest : public uitest::UiFixture {
protected:
    // Input state is static, so it is reset before the UI is built and again in TearDown;
    // otherwise a key left down by one test would reach the next.
    void SetUp() override {
        InputSystem::Reset();
        UiFixture::SetUp();
        InputSystem::SetScreenSize(1920, 1080);
        Canvas* c = MakeCanvas("Canvas");
        root = c->transform();
        // A 2 x 2 grid of buttons.
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the integer division the row, with y growing
            // upward: button 0 is at (-200, 200), 1 at (200, 200), 2 at (-200, -100) and 3 at
            // (200, -100).
            const Vector2 pos{(i % 2) * 400.f - 200.f, 200.f - (i / 2) * 300.f};
            grid[i] = MakeButton("B" + std::to_string(i), root, {200, 100}, pos, clicks[i]);
        }
        nav = Spawn("Navigator")->AddComponent<FocusNavigation>();
        Step();
    }
    void TearDown() override {
        UiFixture::TearDown();
        InputSystem::Reset();
    }
    // Runs one frame with the key down and one with it up, so that calling this twice with the
    // same key gives two separate presses.
    void Key(KeyCode k) {
        InputSystem::SetKey(k, true);
        Step();
        InputSystem::SetKey(k, false);
        Step();
    }
    Selectable* focused() { return ui().focused(); }

    Transform* root = nullptr;
    Button* grid[4] = {};
    int clicks[4] = {};
    FocusNavigation* nav = nullptr;
};

TEST_F(UiFocusTest, ArrowsPadAndStickMoveAndEnterPresses) {
    Key(KeyCode::DownArrow);  // the first key shows the focus, top left
    ASSERT_EQ(focused(), grid[0]);
    EXPECT_EQ(grid[0]->state(), SelectionState::Highlighted);
    struct Move {
        KeyCode key;
        int to;
    };
    // Starting from button 0, the second RightArrow finds nothing further right and the focus
    // stays on 1 without wrapping. The pad button then moves down to 3, A left to 2 and W up to 0.
    for (const Move m : {Move{KeyCode::RightArrow, 1}, Move{KeyCode::RightArrow, 1}, Move{KeyCode::JoystickButton12, 3},
                         Move{KeyCode::A, 2}, Move{KeyCode::W, 0}}) {
        Key(m.key);
        EXPECT_EQ(focused(), grid[m.to]) << static_cast<int>(m.key);
    }
    InputSystem::SetControllerAxis(ControllerAxis::LeftX, 0.9f);
    Step(3);  // held: one move only
    InputSystem::SetControllerAxis(ControllerAxis::LeftX, 0.f);
    Step();
    EXPECT_EQ(focused(), grid[1]);
    Key(KeyCode::Return);
    Key(KeyCode::JoystickButton0);
    EXPECT_EQ(clicks[1], 2);
    // A pointer press takes over from the keys.
    Click({960, 540});
    // The click at the screen centre falls in the gap between the four buttons, so it presses none
    // of them and only clears the focus.
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(UiFocusTest, ADialogKeepsTheFocusAndCancelPressesItsCloseButton) {
    int closes = 0, backs = 0;
    Button* back = MakeButton("Back", root, {200, 100}, {-700, -400}, backs);
    UiRect* dialog = MakeRect("Dialog", root, {1920, 1080});
    dialog->gameObject()->AddComponent<Image>();
    Button* close = MakeButton("Close", dialog->transform(), {200, 100}, {0, 0}, closes);
    // Both cancel presses use this same list. While the dialog is open Close is pressed and Back,
    // which lies under it, is not; once the dialog is inactive, Close is passed over and Back is
    // pressed.
    nav->cancelButtons = {Ref<Button>(close), Ref<Button>(back)};
    Key(KeyCode::RightArrow);
    EXPECT_EQ(focused(), close);  // the grid is under the dialog
    Key(KeyCode::Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(backs, 0);
    dialog->gameObject()->SetActive(false);
    Key(KeyCode::JoystickButton1);
    EXPECT_EQ(backs, 1);
}

TEST_F(UiFocusTest, LeftAndRightChangeAFocusedSlider) {
    UiRect* r = MakeRect("Quality", root, {400, 40}, {0, -500});
    r->gameObject()->AddComponent<Image>();
    auto* slider = r->gameObject()->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    slider->SetValue(3);
    ui().SetFocus(slider);
    // Three steps of 1 from 3 give 4, 5 and 5 again, since the value stops at maxValue.
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->Value(), 5.f);
    Key(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->Value(), 4.f);
    // Only left and right belong to the slider, so Up still moves the focus away.
    Key(KeyCode::UpArrow);
    EXPECT_NE(focused(), slider);
}

}  // namespace
