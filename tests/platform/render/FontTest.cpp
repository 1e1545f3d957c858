// Text measurement and layout work without a GPU (headless UI uses them).
#include <gtest/gtest.h>

#include "platform/render/Font.h"

namespace {

using namespace platform;

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = Font::loadDefault(error);
    ASSERT_TRUE(font_) << error;
  }
  std::unique_ptr<Font> font_;
};

TEST_F(FontTest, MeasureGrowsWithTextSizeAndLines) {
  const glm::vec2 short24 = font_->measure("Deer", 24);
  const glm::vec2 long24 = font_->measure("Deer hunter", 24);
  const glm::vec2 short48 = font_->measure("Deer", 48);
  const glm::vec2 twoLines = font_->measure("Deer\nhunter", 24);
  EXPECT_GT(short24.x, 20.0f);
  EXPECT_GT(long24.x, short24.x);
  EXPECT_NEAR(short48.x, short24.x * 2, short24.x * 0.15f);
  EXPECT_NEAR(twoLines.y, short24.y * 2, 0.5f);
  EXPECT_EQ(font_->measure("", 24).x, 0.0f);
  // Sizes beyond the largest atlas scale from it instead of failing.
  EXPECT_NEAR(font_->measure("Deer", 256).x, short24.x * 256 / 24, short24.x);
}

TEST_F(FontTest, LayoutAlignsAndWrapsInsideTheRect) {
  const PixelRect rect{100, 100, 200, 100};
  struct Case {
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  };
  const Case cases[] = {{TextAlign::UpperLeft, 0, 0}, {TextAlign::MiddleCenter, 1, 1}, {TextAlign::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    const Font::Layout l = font_->layout("Hi", 20, rect, c.align);
    ASSERT_FALSE(l.glyphs.empty());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& g : l.glyphs) {
      x0 = std::min(x0, g.quad.x), x1 = std::max(x1, g.quad.x + g.quad.width);
      y0 = std::min(y0, g.quad.y), y1 = std::max(y1, g.quad.y + g.quad.height);
    }
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float wantX[] = {rect.x + 15, rect.x + rect.width / 2, rect.x + rect.width - 15};
    const float wantY[] = {rect.y + rect.height - 12, rect.y + rect.height / 2, rect.y + 12};
    EXPECT_NEAR(cx, wantX[c.column], 12) << static_cast<int>(c.align);
    EXPECT_NEAR(cy, wantY[c.row], 10) << static_cast<int>(c.align);
    EXPECT_GE(x0, rect.x - 1);
    EXPECT_LE(x1, rect.x + rect.width + 1);
  }
  // Wrapping breaks at spaces so no line is wider than the rect.
  const Font::Layout wrapped = font_->layout("the quick brown fox jumps over the lazy dog", 20, {0, 0, 120, 300},
                                            TextAlign::UpperLeft, true);
  for (const auto& g : wrapped.glyphs) EXPECT_LE(g.quad.x + g.quad.width, 121.0f);
  EXPECT_GT(wrapped.size.y, font_->measure("x", 20).y * 2.5f);
}

TEST_F(FontTest, Utf8AndUnknownGlyphs) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
  EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(decodeUtf8("\xFF" "b"), U"\uFFFDb");
  // A code point the font lacks is drawn as '?', not dropped or crashed on.
  EXPECT_NEAR(font_->measure("\U0001F98C", 20).x, font_->measure("?", 20).x, 0.01f);
  EXPECT_GT(font_->measure("\u00E9t\u00E9", 20).x, 0.0f);
}

TEST(FontLoadTest, MissingOrBrokenFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(Font::load("fonts/none.ttf", error));
  EXPECT_NE(error.find("fonts/none.ttf"), std::string::npos) << error;
  // A file that is not a font.
  EXPECT_FALSE(Font::load(WILDSCOPE_TEST_DIR "/FontTest.cpp", error));
  EXPECT_NE(error.find("FontTest.cpp"), std::string::npos) << error;
}

}  // namespace
