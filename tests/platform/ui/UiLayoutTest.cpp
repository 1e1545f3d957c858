/*
 * Builds small canvases in code and compares the resulting screen rectangles and draw commands
 * with values worked out by hand. Layout turns anchors, pivots and canvas scale into screen
 * rectangles, and BuildFrame fills the draw list; a full Step does this through the render hook.
 * Screen coordinates start at the bottom left with y upward. A changed screen size or component
 * shows only after the next Layout, BuildFrame or Step.
 */
#include <gtest/gtest.h>

#include "platform/ui/GUI.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

using namespace platform;

namespace {

class UiLayoutTest : public uitest::UiFixture {};

// The tolerance is a hundredth of a pixel, since scales such as the square root of 2 are not exact
// in floating point.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST_F(UiLayoutTest, AnchorsAndPivotPlaceRectanglesAtEveryScreenSize) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Top-right corner, pivot at its own top-right, 10 in and 20 down.
    UiRect* corner = MakeRect("Corner", canvas->transform(), {100, 50}, {-10, -20});
    // Equal anchors make the size absolute. At 1280x720 the right edge is 1280 - 10 = 1270 and the
    // top is 720 - 20 = 700, so the 100 x 50 rectangle starts at (1170, 650).
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    // Lower half, stretched across with 20 left free on each side.
    UiRect* band = MakeRect("Band", canvas->transform(), {-40, 0});
    band->anchorMin = {0, 0};
    // Between separate anchors the size is added to the span they cover: 1280 - 40 = 1240 wide,
    // and half of 720 plus 0 high.
    band->anchorMax = {1, 0.5f};
    // Inside the corner: bottom-left, 5 in.
    UiRect* inner = MakeRect("Inner", corner->transform(), {10, 10}, {5, 5});
    // Anchors refer to the parent's rectangle, not the screen, so this starts at (1170 + 5, 650 +
    // 5).
    inner->anchorMin = inner->anchorMax = inner->pivot = {0, 0};
    UiRect* centre = MakeRect("Centre", canvas->transform(), {100, 100});

    struct Case {
        Vector2 screen;
        float scale;
        Rect corner, band, inner, centre;
    };
    // Halfway is taken between the logarithms of the two ratios: 2 in width and 1 in height give
    // 2^0.5. A plain average would give 1.5.
    const float s2 = std::sqrt(2.f);  // 2560x720: twice as wide, as high; matching halfway
    // Offsets and sizes grow with the scale, but spans set by anchors follow the screen. In the
    // last case the corner's inset and width become 110 * s2, while the band stays 360 high, half
    // of 720.
    const Case cases[] = {
        {{1280, 720}, 1.f, {1170, 650, 100, 50}, {20, 0, 1240, 360}, {1175, 655, 10, 10}, {590, 310, 100, 100}},
        {{1920, 1080}, 1.5f, {1755, 975, 150, 75}, {30, 0, 1860, 540}, {1762.5f, 982.5f, 15, 15}, {885, 465, 150, 150}},
        {{2560, 720}, s2, {2560 - 110 * s2, 720 - 70 * s2, 100 * s2, 50 * s2}, {20 * s2, 0, 2560 - 40 * s2, 360},
         {2560 - 105 * s2, 720 - 65 * s2, 10 * s2, 10 * s2}, {1280 - 50 * s2, 360 - 50 * s2, 100 * s2, 100 * s2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        ui().SetScreenSize(c.screen);
        ui().Layout();
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f);
        ExpectRect(corner->screenRect(), c.corner);
        ExpectRect(band->screenRect(), c.band);
        ExpectRect(inner->screenRect(), c.inner);
        ExpectRect(centre->screenRect(), c.centre);
    }
}

TEST_F(UiLayoutTest, RotationTurnsTheRectangleAndItsChildrenAboutThePivot) {
    ui().SetScreenSize({1280, 720});
    Canvas* canvas = MakeCanvas("Canvas");
    UiRect* bar = MakeRect("Bar", canvas->transform(), {200, 20});
    bar->rotation = 90.f;
    bar->gameObject()->AddComponent<Image>();
    UiRect* tip = MakeRect("Tip", bar->transform(), {10, 10}, {95, 0});  // at the bar's right end
    ui().BuildFrame();
    // The bar reaches 100 either side of its centre (640, 360). After a quarter turn that reach is
    // vertical, so a point 90 above is inside and one 90 to the right is not.
    EXPECT_TRUE(bar->ContainsScreenPoint({640, 360 + 90}));
    EXPECT_FALSE(bar->ContainsScreenPoint({640 + 90, 360}));
    // The offset (95, 0) turns into (0, 95), which puts the tip's centre at (640, 455) and its
    // corner 5 less on each axis.
    ExpectRect(tip->screenRect(), {635, 450, 10, 10});  // the right end now points up
    const UiDrawCommand& cmd = ui().drawList()[0];
    // The command carries the rectangle before rotation and the angle separately, so a consumer of
    // the list has to apply the turn itself.
    ExpectRect(cmd.rect, {540, 350, 200, 20});
    EXPECT_NEAR(cmd.rotation, 90.f, 1e-4f);
}

TEST_F(UiLayoutTest, GuiDrawingLandsAboveCanvasesInBottomLeftPixels) {
    struct Hud : Behaviour {
        void OnGUI() override {
            GUIStyle style;
            style.fontSize = 18;
            style.color = Color::red();
            style.alignment = TextAnchor::MiddleRight;
            GUI::Label({10, 20, 200, 30}, "Score 12", style);
            GUI::DrawTexture({0, 0, 64, 32}, nullptr);
        }
    };
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRect("Panel", canvas->transform(), {100, 100})->gameObject()->AddComponent<Image>();
    Spawn("Hud")->AddComponent<Hud>();
    auto* off = Spawn("Off")->AddComponent<Hud>();
    off->SetEnabled(false);
    Step();  // the render hook builds the frame

    const auto& cmds = ui().drawList().commands();
    ASSERT_EQ(cmds.size(), 3u) << "the panel, then one label and one texture: the disabled component draws nothing";
    EXPECT_EQ(cmds[0].kind, UiDrawCommand::Kind::Rect);
    const UiDrawCommand& label = cmds[1];
    EXPECT_EQ(label.kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(label.text, "Score 12");
    // GUI rectangles measure y from the top of the screen, so the bottom edge is the screen height
    // less y and height: 1080 - 20 - 30 = 1030. Their sizes are in pixels and are not scaled like
    // a canvas.
    EXPECT_EQ(label.rect, (Rect{10, 1080 - 20 - 30, 200, 30}));
    EXPECT_EQ(label.fontSize, 18.f);
    EXPECT_EQ(label.color, Color::red());
    EXPECT_EQ(label.alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(cmds[2].kind, UiDrawCommand::Kind::Image);
    EXPECT_EQ(cmds[2].rect, (Rect{0, 1080 - 32, 64, 32}));

    Step();
    EXPECT_EQ(ui().drawList().size(), 3u) << "each frame starts a fresh list";
}

TEST_F(UiLayoutTest, FilledImageAndSpriteUvsReachTheDrawList) {
    ui().SetScreenSize({1280, 720});
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeRect("Bar", canvas->transform(), {100, 10})->gameObject()->AddComponent<Image>();
    auto tex = std::make_shared<TextureData>();
    tex->width = 64;
    tex->height = 32;
    auto sprite = std::make_shared<SpriteData>();
    sprite->texture = tex;
    sprite->rect = {16, 0, 32, 8};  // the top strip, from x 16
    image->sprite.ptr = sprite;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 1.5f;
    ui().BuildFrame();
    const UiDrawCommand& cmd = ui().drawList()[0];
    EXPECT_EQ(cmd.kind, UiDrawCommand::Kind::Image);
    EXPECT_EQ(cmd.texture, tex);
    // The sprite's rectangle counts pixels from the top of the texture, while v grows upward.
    // Across, 16/64 = 0.25 to 48/64 = 0.75; the top 8 of 32 rows run from 1 - 8/32 = 0.75 to 1.
    EXPECT_EQ(cmd.uv, (Vector4{0.25f, 0.75f, 0.75f, 1.f}));
    EXPECT_TRUE(cmd.filled);
    EXPECT_EQ(cmd.fillMethod, FillMethod::Vertical);
    // The 1.5 set above is limited to 1 on its way into the command.
    EXPECT_EQ(cmd.fillAmount, 1.f);
    image->fillAmount = 0.f;
    ui().BuildFrame();
    // A fill of zero adds no command at all, rather than one with an empty area.
    EXPECT_TRUE(ui().drawList().empty());
}

TEST_F(UiLayoutTest, EnumerationsReadByNameAndRefuseUnknownNames) {
    auto made = LoadText(R"({"objects": [{"name": "T", "components": [
        {"type": "Text", "fields": {"alignment": "LowerRight", "horizontalOverflow": 1}}]}]})");
    ASSERT_EQ(made.size(), 1u);
    auto* text = made[0]->GetComponent<Text>();
    // An enumeration field accepts a name or its number: "LowerRight" is read by name, and 1
    // becomes Overflow.
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(text->horizontalOverflow, HorizontalWrapMode::Overflow);

    std::string error;
    // "Middle" is only the start of a valid name such as MiddleRight, so names must match in full.
    // The error gives the field and the accepted names.
    EXPECT_TRUE(LoadText(R"({"objects": [{"name": "U", "components": [
        {"type": "Text", "fields": {"alignment": "Middle"}}]}]})", &error).empty());
    EXPECT_NE(error.find("alignment"), std::string::npos) << error;
    EXPECT_NE(error.find("expected one of UpperLeft"), std::string::npos) << error;
}

}  // namespace
