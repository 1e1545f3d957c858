/*
 * Measures and draws styled text for both the Text component and immediate-mode labels. Text
 * caches its parsed runs and hands them to DrawTextBlock, which has two paths. A single run goes
 * to the renderer whole, with wrapping and alignment left to it. Several runs are split into lines
 * of measured pieces and placed here, in canvas units, with each piece converted to screen pixels
 * last.
 */
#include "platform/ui/Text.h"

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

struct Piece {
    std::string text;
    float size;  // canvas units
    // Empty means the block's base colour.
    std::optional<Color> color;
    float width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0.f, height = 0.f;
};

// Lines of styled pieces measured at `scale` pixels per canvas unit, sizes in canvas units.
std::vector<Line> BuildLines(const std::vector<TextRun>& runs, float fontSize, float scale) {
    // There is at least one line from the start, so back() is valid, and a new run continues the
    // line the previous run ended on.
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        float size = run.size > 0.f ? run.size : fontSize;
        size_t start = 0;
        while (start <= run.text.size()) {
            size_t end = run.text.find('\n', start);
            bool newline = end != std::string::npos;
            if (!newline) end = run.text.size();
            if (end > start) {
                std::string seg = run.text.substr(start, end - start);
                // Measured at the pixel size that will be drawn and then scaled back, so piece
                // positions agree with the drawn glyphs.
                float w = UiFont::Measure(seg, size * scale).x / scale;
                lines.back().pieces.push_back({std::move(seg), size, run.color, w});
                lines.back().width += w;
                // The tallest piece sets the height of the whole line.
                lines.back().height = std::max(lines.back().height, UiFont::LineHeight(size * scale) / scale);
            }
            if (!newline) break;
            // A line without text still takes up space, at the size of the run holding its line
            // break: "a\n\nb" makes three lines.
            if (lines.back().height <= 0.f) lines.back().height = UiFont::LineHeight(size * scale) / scale;
            lines.emplace_back();
            start = end + 1;
        }
    }
    // Covers a last line left empty, as after a trailing line break or with no runs at all; it
    // uses the base font size.
    if (lines.back().height <= 0.f) lines.back().height = UiFont::LineHeight(fontSize * scale) / scale;
    return lines;
}

}  // namespace

void Text::Reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .method("SetText", static_cast<void (Text::*)(std::string)>(&Text::SetText));
}

const std::vector<TextRun>& Text::runs() const {
    // The text is compared on each call because the field is public and can change without
    // SetText. The returned reference shows new contents after the next reparse.
    if (!parsed_ || parsedFrom_ != text || parsedRich_ != richText) {
        runs_ = richText ? ParseRichText(text) : std::vector<TextRun>{PlainRun(text)};
        parsedFrom_ = text;
        parsedRich_ = richText;
        parsed_ = true;
    }
    return runs_;
}

// The widest line and the sum of the line heights, without wrapping. Empty text gives width 0 and
// the height of one line.
Vector2 Text::preferredSize() const {
    Vector2 out{0.f, 0.f};
    for (const Line& l : BuildLines(runs(), static_cast<float>(fontSize), 1.f)) {
        out.x = std::max(out.x, l.width);
        out.y += l.height;
    }
    return out;
}

void Text::Draw(UiDrawList& out, const Rect& rect, const UiTransform2D& toScreen) const {
    if (text.empty()) return;
    TextBlockStyle style{static_cast<float>(fontSize), drawColor(), tint(), alignment,
                         horizontalOverflow == HorizontalWrapMode::Wrap, verticalOverflow == VerticalWrapMode::Truncate};
    DrawTextBlock(out, runs(), style, rect, toScreen);
}

void DrawTextBlock(UiDrawList& out, const std::vector<TextRun>& rs, const TextBlockStyle& style, const Rect& rect,
                   const UiTransform2D& toScreen) {
    Color base = style.color;
    if (base.a <= 0.f || style.fontSize <= 0.f || rs.empty()) return;
    float scale = toScreen.scale(), rot = toScreen.rotation();
    Color tnt = style.tint;
    // A tagged colour replaces the base colour but still takes the tint's red, green and blue. Its
    // alpha is multiplied by the base alpha, so fading the text fades tagged parts too.
    auto colorOf = [&](const std::optional<Color>& c) {
        return c ? Color{c->r * tnt.r, c->g * tnt.g, c->b * tnt.b, c->a * base.a} : base;
    };
    // The clip is a plain rectangle with no angle, so rotated text is left unclipped.
    bool truncate = style.truncate && rot == 0.f;

    if (rs.size() == 1) {
        // One style: the renderer lays it out (and wraps it) itself.
        const TextRun& r = rs[0];
        float size = (r.size > 0.f ? r.size : style.fontSize) * scale;
        Rect sr = ScreenRectAroundCentre(rect, toScreen);
        // Clips only on real overflow, with half a pixel of slack against rounding. A measuring
        // width of 0 stands for no wrapping.
        bool clip = truncate && UiFont::Measure(r.text, size, style.wrap ? sr.width : 0.f).y > sr.height + 0.5f;
        if (clip) out.PushClip(sr);
        out.AddText(sr, r.text, size, colorOf(r.color), style.alignment, style.wrap, rot);
        if (clip) out.PopClip();
        return;
    }

    // Several styles: placed here piece by piece, one line per '\n' (no wrapping).
    auto lines = BuildLines(rs, style.fontSize, scale);
    float total = 0.f;
    for (const Line& l : lines) total += l.height;
    // The alignment value counts across rows of three: 5 gives row 1 (middle), column 2 (right).
    int row = static_cast<int>(style.alignment) / 3, col = static_cast<int>(style.alignment) % 3;
    // y grows upwards, so this is the top edge of the block. With a rectangle from 0 to 100 and 40
    // of text, top is 100, 70 or 40 for the three rows.
    float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + (rect.height + total) * 0.5f : rect.y + total;
    // The slack is again half a pixel, divided by the scale because these heights are in canvas
    // units.
    bool clip = truncate && total > rect.height + 0.5f / scale;
    if (clip) out.PushClip(ScreenBounds(rect, toScreen));
    float y = top;
    for (const Line& l : lines) {
        y -= l.height;
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.x + rect.width - l.width;
        for (const Piece& p : l.pieces) {
            // Pieces in a line share its bottom edge and height and are drawn lower-left, so
            // different sizes line up at the bottom.
            Rect pr{x, y, p.width, l.height};
            out.AddText(ScreenRectAroundCentre(pr, toScreen), p.text, p.size * scale, colorOf(p.color),
                        TextAnchor::LowerLeft, false, rot);
            x += p.width;
        }
    }
    if (clip) out.PopClip();
}

}  // namespace platform
