/*
 * Turns immediate-mode calls into entries of the UI system's draw list. Each call flips its
 * rectangle through ToScreen and adds to the list at once, so later calls are queued after earlier
 * ones.
 */
#include "platform/ui/GUI.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void GUIStyle::Reflect(StructFields<GUIStyle>& f) {
    f.field("fontSize", &GUIStyle::fontSize)
        .field("color", &GUIStyle::color)
        .field("alignment", &GUIStyle::alignment)
        .field("wordWrap", &GUIStyle::wordWrap)
        .field("richText", &GUIStyle::richText);
}

namespace GUI {

// Subtracting the height as well makes y the bottom edge: on a 720 pixel high screen, y = 10 with
// height 30 becomes 680.
Rect ToScreen(const Rect& r) {
    float h = UiSystem::Get().screenSize().y;
    return {r.x, h - r.y - r.height, r.width, r.height};
}

void Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    if (text.empty() || RenderSystem::nothingDraws()) return;
    // With rich text off the string becomes a single run, so its tags show as written.
    auto runs = style.richText ? ParseRichText(text) : std::vector<TextRun>{PlainRun(text)};
    TextBlockStyle block{static_cast<float>(style.fontSize), style.color, Color::white(), style.alignment,
                         style.wordWrap, false};
    // The rectangle is already in screen pixels, hence the default transform.
    DrawTextBlock(UiSystem::Get().drawList(), runs, block, ToScreen(position), UiTransform2D{});
}

void DrawTexture(const Rect& position, const std::shared_ptr<const TextureData>& texture, Color tint) {
    UiDrawCommand cmd;
    cmd.rect = ToScreen(position);
    cmd.color = tint;
    cmd.texture = texture;
    UiSystem::Get().drawList().AddImage(std::move(cmd));
}

void DrawRect(const Rect& position, Color color) { UiSystem::Get().drawList().AddRect(ToScreen(position), color); }

}  // namespace GUI
}  // namespace platform
