#pragma once
// A block of text in its rectangle; <size=N> and <color=...> tags style parts of it.
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

class Text final : public UiGraphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    static void Reflect(TypeBuilder<Text>& t);
    void Draw(UiDrawList& out, const Rect& rect, const UiTransform2D& toScreen) const override;

    void SetText(std::string t) { text = std::move(t); }
    // The styled runs of the current text (one plain run when richText is off).
    const std::vector<TextRun>& runs() const;
    // The unwrapped size of the text in canvas units.
    Vector2 preferredSize() const;

private:
    mutable std::string parsedFrom_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

struct TextBlockStyle {
    float fontSize = 14.f;  // in the units of the rectangle
    Color color = Color::white();
    Color tint = Color::white();  // applied to runs with their own colour too
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    bool truncate = false;
};

// Draws styled runs inside `rect` (in the space `toScreen` maps to screen pixels). One run is left
// to the renderer's layout; several are placed here, line by line.
void DrawTextBlock(UiDrawList& out, const std::vector<TextRun>& runs, const TextBlockStyle& style, const Rect& rect,
                   const UiTransform2D& toScreen);

}  // namespace platform
