#pragma once
// Text measurement for layout: DejaVu Sans through the renderer's CPU font when it is installed,
// else a fixed-width estimate (so headless runs without fonts still lay out).
#include <string_view>

#include "platform/core/Math.h"

namespace platform {
class Font;
}

namespace platform::UiFont {

// The font text is measured and drawn with; null when none is installed.
Font* Shared();

// Whether a real font was found (looked up once).
bool Available();
// Width of the widest line and height of all lines, in pixels at `size`; with wrapWidth > 0 lines
// also break at spaces where they would pass that width.
Vector2 Measure(std::string_view utf8, float size, float wrapWidth = 0.f);
float LineHeight(float size);

}  // namespace platform::UiFont
