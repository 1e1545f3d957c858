#pragma once
// What the UI wants drawn this frame, in screen pixels with the origin at the bottom left, in
// drawing order (later on top). The render step submits it to the renderer's UI pass.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiEnums.h"

namespace platform {

struct TextureData;

struct UiDrawCommand {
    enum class Kind { Rect, Image, Text, PushClip, PopClip };
    Kind kind = Kind::Rect;
    // The rectangle before rotation; PushClip: the clip rectangle (axis-aligned).
    Rect rect;
    float rotation = 0.f;  // degrees, anticlockwise about the rectangle's centre
    Color color = Color::white();

    // Image: a missing texture means plain colour (still filled as asked).
    std::shared_ptr<const TextureData> texture;
    Vector4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1; v = 0 is the picture's bottom row
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    // A shine band lit across the image: x its centre along the diagonal (0..1), y its width; 0 none.
    Vector2 shine{0.f, 0.f};

    // Text: plain (tags already applied), laid out inside `rect`.
    std::string text;
    float fontSize = 0.f;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
};

class UiDrawList {
public:
    void Clear() { commands_.clear(); }
    bool empty() const { return commands_.empty(); }
    size_t size() const { return commands_.size(); }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    const UiDrawCommand& operator[](size_t i) const { return commands_[i]; }

    void AddRect(const Rect& r, Color c, float rotation = 0.f);
    void AddImage(UiDrawCommand image);  // kind is set to Image
    void AddText(const Rect& r, std::string text, float fontSize, Color c, TextAnchor align, bool wrap,
                 float rotation = 0.f);
    void PushClip(const Rect& r);
    void PopClip();
    void Append(const UiDrawList& other);

private:
    std::vector<UiDrawCommand> commands_;
};

}  // namespace platform
