/*
 * Checks rich text in two stages: the parser that splits tagged strings into styled runs, and the
 * Text component that turns runs into draw commands. Parser cases compare whole lists of runs;
 * layout cases build a frame and read the draw list. Font sizes and rectangles there are in
 * pixels, so canvas values appear multiplied by 1.5.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"
#include "UiTestSupport.h"

using namespace platform;

namespace {

// Size 0 and no colour mean that no tag set them, so the run takes the Text component's own values
// when drawn.
TextRun R(std::string text, float size = 0.f, std::optional<Color> color = std::nullopt, bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    r.color = color;
    r.bold = bold;
    return r;
}

TEST(RichText, TagsSplitTextIntoStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing style, so "c" after the inner size 30 is back at 20.
    // Alpha may follow the colour as two hex digits: 80 is 128. Tags with nothing between them
    // give no run at all.
    const Case cases[] = {
        {"plain", {R("plain")}},
        {"Score <size=40>120</size> pts", {R("Score "), R("120", 40), R(" pts")}},
        {"<size=40><color=#ff000080>hit</color>!</size>", {R("hit", 40, Color::FromBytes(255, 0, 0, 128)), R("!", 40)}},
        {"<size=20>a<size=30>b</size>c</size>", {R("a", 20), R("b", 30), R("c", 20)}},
        {"<b>x</b><color=red>y</color>", {R("x", 0, std::nullopt, true), R("y", 0, Color::red())}},
        {"<size=20>left open", {R("left open", 20)}},
        // Malformed or unmatched tags stay as written.
        {"<size=abc>x</size>", {R("<size=abc>x</size>")}},
        {"a</size>b <size=-3>c", {R("a</size>b <size=-3>c")}},
        {"<size=10>a</color>b", {R("a</color>b", 10)}},
        {"1 < 2 <", {R("1 < 2 <")}},
        {"<size=12></size>", {}},
    };
    for (const Case& c : cases) {
        // Names the input string in a failure, since all cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text), c.runs);
    }
    EXPECT_EQ(StripRichText("Score <size=40>120</size>"), "Score 120");
}

class UiTextTest : public uitest::UiFixture {};

TEST_F(UiTextTest, SizedRunsAreLaidOutSideBySideAtTheCanvasScale) {
    Canvas* canvas = MakeCanvas("Canvas");  // scale 1.5
    UiRect* r = MakeRect("Score", canvas->transform(), {400, 100});
    auto* text = r->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::green();
    text->text = "<size=40>12</size> pts";
    ui().BuildFrame();

    const auto& cmds = ui().drawList().commands();
    // One command for each run; the references below need both to exist.
    ASSERT_EQ(cmds.size(), 2u);
    const UiDrawCommand &big = cmds[0], &small = cmds[1];
    EXPECT_EQ(big.text, "12");
    EXPECT_EQ(small.text, " pts");
    // The tag's 40 and the component's own 20 are both scaled by 1.5.
    EXPECT_FLOAT_EQ(big.fontSize, 60.f);
    EXPECT_FLOAT_EQ(small.fontSize, 30.f);
    EXPECT_EQ(big.color, Color::green());
    EXPECT_NEAR(big.rect.x + big.rect.width, small.rect.x, 0.01f) << "the second run starts where the first ends";
    EXPECT_FLOAT_EQ(big.rect.y, small.rect.y) << "one line";
    // Centred as a block in the 600x150 px rectangle.
    float width = big.rect.width + small.rect.width;
    EXPECT_NEAR(big.rect.x + width / 2, 960.f, 0.01f);
    EXPECT_NEAR(big.rect.width, UiFont::Measure("12", 60.f).x, 0.01f);
    // The preferred size is in canvas units, hence the unscaled 40 here, and must exceed "12"
    // alone because " pts" is part of it.
    EXPECT_GT(text->preferredSize().x, UiFont::Measure("12", 40.f).x);

    // One style is handed over whole, with the rectangle and alignment for the renderer's layout.
    text->text = "Play";
    ui().BuildFrame();
    ASSERT_EQ(ui().drawList().size(), 1u);
    // 400x100 units become 600x150 px around the centre (960, 540): x is 960 - 300 and y is 540 -
    // 75.
    EXPECT_EQ(ui().drawList()[0].rect, (Rect{660, 465, 600, 150}));
    EXPECT_EQ(ui().drawList()[0].alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(ui().drawList()[0].wrap);
}

TEST_F(UiTextTest, TruncatedTextThatOverflowsIsClipped) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = MakeRect("T", canvas->transform(), {100, 20})->gameObject()->AddComponent<Text>();
    text->fontSize = 16;
    text->text = "one\ntwo\nthree";
    ui().BuildFrame();
    // Three lines of size 16 cannot fit a height of 20, so the text is wrapped in a clip: push,
    // text, pop. Truncation is the default here, as the test sets no overflow mode before this.
    ASSERT_EQ(ui().drawList().size(), 3u);
    EXPECT_EQ(ui().drawList()[0].kind, UiDrawCommand::Kind::PushClip);
    text->verticalOverflow = VerticalWrapMode::Overflow;
    // With overflow allowed the clip pair goes away and the text command stands alone.
    ui().BuildFrame();
    EXPECT_EQ(ui().drawList().size(), 1u);
}

}  // namespace
