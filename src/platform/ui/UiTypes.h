#pragma once

namespace platform {
// Registers the UI's component types (Canvas, UiRect, Image, Text, Button, Slider, ScrollRect, ...)
// and plugs the UI into every render system made from then on.
void RegisterUiTypes();
}  // namespace platform
