#pragma once
// Immediate-mode drawing for OnGUI: rectangles in screen pixels with the origin at the TOP left
// (y grows downwards). What is drawn joins this frame's UI draw list, above every canvas.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiEnums.h"

namespace platform {

struct TextureData;

struct GUIStyle {
    int fontSize = 14;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    static void Reflect(StructFields<GUIStyle>& f);
};

namespace GUI {

void Label(const Rect& position, const std::string& text, const GUIStyle& style = {});
void DrawTexture(const Rect& position, const std::shared_ptr<const TextureData>& texture,
                 Color tint = Color::white());
void DrawRect(const Rect& position, Color color);
// A top-left-origin rectangle as the draw list holds it (origin bottom-left) on this screen.
Rect ToScreen(const Rect& position);

}  // namespace GUI
}  // namespace platform
