// Kept apart from the asset headers: the renderer's headers carry their own image types.
#include "platform/ui/UiFont.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/render/Font.h"

namespace platform::UiFont {
namespace {

// The font is loaded on first use, and call_once keeps simultaneous first callers from loading it
// twice. A failure is remembered as well: later calls return null without another try or warning.
// The static pointer owns the font, so callers must not delete it.
Font* TheFont() {
    static std::once_flag once;
    static std::unique_ptr<Font> font;
    std::call_once(once, [] {
        std::string error;
        font = Font::loadDefault(error);
        if (!font)
            spdlog::warn("UI text: {}; text is measured by a fixed-width estimate",
                         error.empty() ? "no default font is installed" : error);
    });
    return font.get();
}

constexpr float kEstimateAdvance = 0.55f;  // of the size, per character
constexpr float kEstimateLine = 1.2f;

// Two lines "ab" and "c" at size 10 give a width of 2 * 0.55 * 10 = 11 and a height of 2 * 1.2 *
// 10 = 24.
Vector2 Estimate(std::string_view text, float size, float wrapWidth) {
    Vector2 out{0.f, 0.f};
    int lines = 0;
    size_t start = 0;
    // The <= lets empty text, or the empty piece after a final newline, count as a line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counts code points, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so an
        // accented letter stored in two bytes counts once.
        float chars = 0;
        for (size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) chars += 1.f;
        float w = chars * kEstimateAdvance * size;
        int wraps = 1;
        // Breaks are estimated from width alone, ignoring spaces: 120 wide in a wrapWidth of 50
        // gives ceil(2.4) = 3 lines, reported as 50 wide.
        if (wrapWidth > 0.f && w > wrapWidth) {
            wraps = static_cast<int>(std::ceil(w / wrapWidth));
            w = wrapWidth;
        }
        out.x = std::max(out.x, w);
        lines += wraps;
        start = end + 1;
    }
    out.y = static_cast<float>(lines) * kEstimateLine * size;
    return out;
}

}  // namespace

Font* Shared() { return TheFont(); }
bool Available() { return TheFont() != nullptr; }

Vector2 Measure(std::string_view utf8, float size, float wrapWidth) {
    if (size <= 0.f) return {0.f, 0.f};
    Font* font = TheFont();
    if (!font) return Estimate(utf8, size, wrapWidth);
    if (wrapWidth > 0.f) {
        // The box is made very tall so that only its width constrains the layout.
        PixelRect box{0.f, 0.f, wrapWidth, 1e6f};
        auto layout = font->layout(utf8, size, box, TextAlign::UpperLeft, true);
        return layout.size;
    }
    return font->measure(utf8, size);
}

float LineHeight(float size) {
    if (size <= 0.f) return 0.f;
    Font* font = TheFont();
    if (!font) return kEstimateLine * size;
    Font::Atlas& atlas = font->atlasFor(size);
    // The atlas metrics hold for its own pixelSize, so they are scaled to the requested size: a
    // lineHeight of 24 at pixelSize 20 becomes 12 at size 10. The check avoids dividing by zero.
    return atlas.pixelSize > 0 ? atlas.lineHeight * size / static_cast<float>(atlas.pixelSize) : kEstimateLine * size;
}

}  // namespace platform::UiFont
