/*
 * Feeds pointer presses, moves and releases straight to the UI event system and checks what
 * buttons, sliders and scroll views make of them. A test either loads the menu scene, whose probe
 * records the bound calls, or builds canvases whose buttons raise local counters. Pointer
 * positions are screen pixels with y growing upward, while widget sizes and offsets are reference
 * units, scaled by 1.5 about the centre unless the test changes the screen size. A press, its
 * moves and its release must carry the same pointer id, and a test that reads draw commands or new
 * rectangles first builds the frame or runs the layout.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

using namespace platform;
using uitest::MenuProbe;

namespace {

class UiPointerTest : public uitest::UiFixture {};

// The menu scene at 1920x1080 (scale 1.5 from 1280x720): "Play" (200x80) at the centre, "Locked"
// 300 px below it, "Volume" slider (600 px wide) 300 px above it.
struct ClickCase {
    const char* name;
    // Screen pixels: the press lands at down, then the pointer moves to up and is released there.
    Vector2 down, up;
    // Expected number of calls to the bound method, 0 or 1; it also decides whether the int
    // argument is expected.
    int plays;
};

class MenuClicks : public UiPointerTest, public ::testing::WithParamInterface<ClickCase> {};

// A click needs both ends on the same interactable button. Play covers x 810 to 1110 and y 480 to
// 600, so a press at (900, 510) released at (1050, 590) counts, while a release at (960, 700) is
// 100 px above its top edge and does not.
TEST_P(MenuClicks, SceneBindingRunsOnlyForAFullClickOnAnInteractableButton) {
    const ClickCase& c = GetParam();
    // A fatal assertion, because the lookups below dereference what the scene must have created.
    ASSERT_TRUE(LoadScene("menu"));
    Step();
    auto* probe = Find("Menu")->GetComponent<MenuProbe>();
    UiEventSystem::PointerDown(UiEventSystem::kMouse, c.down);
    UiEventSystem::PointerMove(UiEventSystem::kMouse, c.up);
    UiEventSystem::PointerUp(UiEventSystem::kMouse, c.up);
    EXPECT_EQ(probe->plays, c.plays);
    EXPECT_EQ(probe->choices, c.plays ? std::vector<int>{3} : std::vector<int>{}) << "the int argument is passed";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuClicks,
                         ::testing::Values(ClickCase{"ClickAtCentre", {960, 540}, {960, 540}, 1},
                                           ClickCase{"ReleaseInsideAfterMoving", {900, 510}, {1050, 590}, 1},
                                           ClickCase{"PressInsideReleaseOutside", {960, 540}, {960, 700}, 0},
                                           ClickCase{"PressOutsideReleaseInside", {960, 700}, {960, 540}, 0},
                                           ClickCase{"ClickOutside", {100, 1000}, {100, 1000}, 0},
                                           ClickCase{"NonInteractable", {960, 240}, {960, 240}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The button carries several bindings, some of them unusable. One click must log a warning for the
// missing method and one for the mismatched argument, yet still reach the valid binding, so plays
// becomes 1 while choices stays empty.
TEST_F(UiPointerTest, BrokenBindingsWarnAndTheRestStillRun) {
    ASSERT_TRUE(LoadScene("menu"));
    auto* probe = Find("Menu")->GetComponent<MenuProbe>();
    Click({10, 10});  // "Broken" sits in the bottom-left corner
    EXPECT_TRUE(logs.Contains("button \"Broken\""));
    EXPECT_TRUE(logs.Contains("no method \"Nope\""));
    EXPECT_TRUE(logs.Contains("does not take the bound argument"));
    EXPECT_TRUE(probe->choices.empty());
    EXPECT_EQ(probe->plays, 1) << "a binding without a component type finds the method on any component";
}

// The pointer's x along the track sets the value on a 0 to 10 scale, rounded to a whole number:
// (1032 - 660) / 600 * 10 = 6.2, giving 6. The binding is called only when the rounded value
// changes, so five events while the pointer is down or going up leave just 6 and 10 in the list.
TEST_F(UiPointerTest, SliderDragSendsRoundedValuesToItsBinding) {
    ASSERT_TRUE(LoadScene("menu"));
    auto* probe = Find("Menu")->GetComponent<MenuProbe>();
    auto* slider = Find("Volume")->GetComponent<Slider>();
    // The track runs from x 660 to 1260 at y 840.
    UiEventSystem::PointerDown(3, {661, 840});     // 0.017 rounds to 0: unchanged, no call
    UiEventSystem::PointerMove(3, {1032, 840});    // 6.2 -> 6
    UiEventSystem::PointerMove(3, {1035, 900});    // 6.25 -> 6, off the track vertically: no call
    UiEventSystem::PointerMove(3, {1500, 840});    // past the end: 10
    UiEventSystem::PointerUp(3, {1500, 840});
    UiEventSystem::PointerMove(3, {700, 840});     // released: no effect
    EXPECT_EQ(probe->volumes, (std::vector<float>{6.f, 10.f}));
    EXPECT_EQ(slider->value, 10.f);
    UiRect* fill = Find("Canvas")->transform()->Find("Volume/Fill")->gameObject()->GetComponent<UiRect>();
    UiRect* handle = Find("Canvas")->transform()->Find("Volume/Handle")->gameObject()->GetComponent<UiRect>();
    // At the maximum the fill's right anchor and the handle's left anchor both sit at 1, the far
    // end of their parent.
    EXPECT_EQ(fill->anchorMax.x, 1.f);
    EXPECT_EQ(handle->anchorMin.x, 1.f);

    // Setting the value from code rounds and notifies just as a drag does: 2.6 becomes 3.
    slider->SetValue(2.6f);
    EXPECT_EQ(probe->volumes.back(), 3.f);
    // The screen rectangle is read after a fresh layout; 3 of 10 on a 600 px track makes the fill
    // 180 px wide.
    ui().Layout();
    EXPECT_NEAR(fill->screenRect().width, 0.3f * 600.f, 0.01f);
}

TEST_F(UiPointerTest, TopMostTargetTakesThePress) {
    int low = 0, high = 0, underCanvas = 0, overCanvas = 0;
    // A canvas of higher sort order wins even when it was made first; one of lower order loses.
    Canvas* top = MakeCanvas("Top", 5);
    // Later siblings are on top.
    Canvas* a = MakeCanvas("A", 0);
    // Low spans x 810 to 1110 on screen and High, added after it, x 960 to 1110. That leaves x 840
    // to Low alone, while x 1035 is shared.
    MakeButton("Low", a->transform(), {200, 200}, {0, 0}, low);
    MakeButton("High", a->transform(), {100, 100}, {50, 0}, high);
    Canvas* bottom = MakeCanvas("Bottom", -1);
    MakeButton("Over", top->transform(), {100, 100}, {-400, 0}, overCanvas);
    MakeButton("Under", bottom->transform(), {100, 100}, {-400, 0}, underCanvas);
    // Lies exactly behind Low and shares its counter with Under, so underCanvas stays 0 until
    // everything above it is out of the way.
    MakeButton("Hidden", bottom->transform(), {200, 200}, {0, 0}, underCanvas);

    Click({960 + 75, 540});  // both A buttons are here: the later one
    Click({960 - 120, 540});  // only the low one
    Click({960 - 600, 540});  // the two other canvases overlap here
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(overCanvas, 1);
    EXPECT_EQ(underCanvas, 0);

    // A graphic that is not a raycast target lets the press through; an inactive object is not hit.
    Find("High")->GetComponent<Image>()->raycastTarget = false;
    Click({960 + 75, 540});
    EXPECT_EQ(low, 2);
    Find("Low")->SetActive(false);
    Click({960 + 75, 540});
    EXPECT_EQ(underCanvas, 1) << "the bottom canvas's button is now the top-most target";
}

// Each pointer id keeps its own press: finger 1 goes up first and clicks Right, while finger 0
// still holds Left and later loses its click by lifting at x 960, outside Left's 360 to 660.
TEST_F(UiPointerTest, SeveralTouchesPressAndReleaseIndependently) {
    int left = 0, right = 0;
    Canvas* c = MakeCanvas("C");
    MakeButton("Left", c->transform(), {200, 200}, {-300, 0}, left);
    Button* rb = MakeButton("Right", c->transform(), {200, 200}, {300, 0}, right);
    UiEventSystem::PointerDown(0, {960 - 450, 540});
    UiEventSystem::PointerDown(1, {960 + 450, 540});
    EXPECT_EQ(rb->state(), SelectionState::Pressed);
    EXPECT_EQ(ui().pointersDown(), 2u);
    UiEventSystem::PointerUp(1, {960 + 450, 560});
    UiEventSystem::PointerUp(0, {960, 540});  // finger 0 slid off its button
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(rb->state(), SelectionState::Normal) << "a lifted finger hovers nothing";

    // Presses on a disabled button or component do nothing.
    rb->interactable = false;
    Click({960 + 450, 540}, 2);
    // Made interactable again so that the next click is blocked by the disabled component alone.
    rb->interactable = true;
    rb->SetEnabled(false);
    Click({960 + 450, 540}, 2);
    EXPECT_EQ(right, 1);
}

TEST_F(UiPointerTest, ColourTintFollowsTheButtonState) {
    int clicks = 0;
    Canvas* c = MakeCanvas("C");
    Button* b = MakeButton("B", c->transform(), {200, 200}, {0, 0}, clicks);
    auto* image = b->GetComponent<Image>();
    image->color = {1, 0, 0, 1};
    b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->colors.disabledColor = {1, 1, 1, 0.25f};
    // Rebuilds the frame on each call, so the colour reflects the button's current state; entry 0
    // is the button's image, the first thing drawn.
    auto drawn = [&] {
        ui().BuildFrame();
        return ui().drawList()[0].color;
    };
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 1}));
    UiEventSystem::PointerDown(UiEventSystem::kMouse, {960, 540});
    // The state colour multiplies the image's own: (1, 0, 0, 1) times (0.5, 0.5, 0.5, 1) is (0.5,
    // 0, 0, 1). The disabled colour below changes only the alpha in the same way.
    EXPECT_EQ(drawn(), (Color{0.5f, 0, 0, 1}));
    UiEventSystem::PointerUp(UiEventSystem::kMouse, {960, 540});
    EXPECT_EQ(b->state(), SelectionState::Highlighted) << "the mouse still hovers it";
    b->interactable = false;
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 0.25f}));
}

// The headless program: no draw commands, but the rectangles are laid out and clicks land.
TEST_F(UiPointerTest, WhenNothingDrawsTheFrameLaysOutWithoutDrawCommands) {
    RenderSystem::SetNothingDraws(true);
    // The flag is global to the render system, so the destructor puts it back however the test
    // ends; otherwise later tests would build empty draw lists.
    struct Back {
        ~Back() { RenderSystem::SetNothingDraws(false); }
    } back;
    int clicks = 0;
    Canvas* c = MakeCanvas("C");
    Button* b = MakeButton("B", c->transform(), {200, 200}, {100, 0}, clicks);
    ui().BuildFrame();
    EXPECT_TRUE(ui().drawList().empty());
    const Rect r = b->GetComponent<UiRect>()->screenRect();
    EXPECT_FLOAT_EQ(r.x + 0.5f * r.width, 1110.f) << "100 reference pixels right of the middle";
    Click({1110, 540});
    EXPECT_EQ(clicks, 1);
}

// Triggers follow state changes, not frames: the second build while pressed adds no further
// "Push". The release goes back to "Normal" rather than a highlighted state because pointer 0 is a
// finger, which hovers nothing once lifted.
TEST_F(UiPointerTest, AnimationTransitionSendsATriggerPerStateChange) {
    int clicks = 0;
    Canvas* c = MakeCanvas("C");
    Button* b = MakeButton("B", c->transform(), {200, 200}, {0, 0}, clicks);
    b->transition = Transition::Animation;
    b->animationTriggers.pressedTrigger = "Push";
    // Added before the first frame is built, so the probe also records the initial "Normal".
    auto* probe = b->gameObject()->AddComponent<MenuProbe>();
    ui().BuildFrame();
    UiEventSystem::PointerDown(0, {960, 540});
    ui().BuildFrame();
    ui().BuildFrame();
    UiEventSystem::PointerUp(0, {960, 540});
    ui().BuildFrame();
    EXPECT_EQ(probe->triggers, (std::vector<std::string>{"Normal", "Push", "Normal"}));
    EXPECT_EQ(b->GetComponent<Image>()->tint(), Color::white()) << "no tint with the animation transition";
    EXPECT_EQ(clicks, 1);
}

// The content is 900 high in a 300 high view and hangs from the view's top edge, so its y offset
// runs from 0 (top) to 900 - 300 = 600 (end). Dragging up raises the offset.
TEST_F(UiPointerTest, ScrollViewDragsClampsClipsAndCancelsTheClick) {
    ui().SetScreenSize({1280, 720});  // scale 1
    int clicks = 0;
    Canvas* c = MakeCanvas("C");
    UiRect* view = MakeRect("View", c->transform(), {300, 300});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    UiRect* content = MakeRect("Content", view->transform(), {0, 900});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    // An item at the top of the content and one far below the view.
    UiRect* item = MakeRect("Item", content->transform(), {0, 100}, {0, 0});
    item->anchorMin = {0, 1};
    item->anchorMax = {1, 1};
    item->pivot = {0.5f, 1};
    item->gameObject()->AddComponent<Image>();
    item->gameObject()->AddComponent<Button>()->clicked.AddListener([&] { ++clicks; });
    // The content spans y -390 to 510, so its middle is at 60 and an offset of 40 puts this button
    // at y 100.
    MakeButton("Deep", content->transform(), {300, 100}, {0, 40}, clicks);  // at y 100, below the view

    // The view spans y 210..510; the item its top 100 px.
    Click({640, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiEventSystem::Raycast({640, 100}), nullptr) << "content outside the view is clipped";

    // The finger goes down on the item, but the view takes over the press once it drags. The
    // offset equals the whole travel from the press, 680 - 480 = 200.
    UiEventSystem::PointerDown(0, {640, 480});
    UiEventSystem::PointerMove(0, {640, 530});
    UiEventSystem::PointerMove(0, {640, 680});
    UiEventSystem::PointerUp(0, {640, 680});
    EXPECT_EQ(clicks, 1) << "the drag took the press";
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.f);

    // With the offset at 200 the deep button has risen to y 300, under this press, and the view
    // still scrolls. The drag asks for 2000 px more and stops at 600.
    UiEventSystem::PointerDown(0, {640, 300});
    UiEventSystem::PointerMove(0, {640, 2300});
    UiEventSystem::PointerUp(0, {640, 2300});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.f) << "clamped at the content's end";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.f);
    UiEventSystem::Scroll({640, 400}, {0, 100});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f) << "clamped at the top";
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.f);

    ui().BuildFrame();
    const auto& cmds = ui().drawList().commands();
    // Fatal, since the checks below index into the list. The view's own image comes first, outside
    // the clip, and the content is drawn between the push and the pop.
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_EQ(cmds[1].kind, UiDrawCommand::Kind::PushClip);
    EXPECT_EQ(cmds[1].rect, (Rect{490, 210, 300, 300}));
    EXPECT_EQ(cmds.back().kind, UiDrawCommand::Kind::PopClip);
}

}  // namespace
