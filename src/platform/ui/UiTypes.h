#pragma once

namespace platform {
// Registers the UI's component types (Canvas, UiRect, Image, Text, Button, Slider, ScrollRect, ...).
void RegisterUiTypes();
}  // namespace platform
