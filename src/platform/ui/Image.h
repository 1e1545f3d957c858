#pragma once
// A picture (a sprite or a whole texture) or a plain coloured rectangle, optionally filled in part.
#include "platform/assets/SpriteData.h"
#include "platform/assets/TextureData.h"
#include "platform/core/Asset.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

class Image final : public UiGraphic {
public:
    Asset<SpriteData> sprite;
    Asset<TextureData> texture;  // used when there is no sprite
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;  // 0..1, for Filled
    // The image's shine material: a band lit across it, x its centre along the diagonal from the
    // bottom-left (0) to the top-right (1), y its width; a width of 0 draws the plain picture.
    Vector2 shine{0.f, 0.f};

    static void Reflect(TypeBuilder<Image>& t);
    void Draw(UiDrawList& out, const Rect& rect, const UiTransform2D& toScreen) const override;

    // The picture drawn, if any, and its uv rectangle (v = 0 at the bottom row).
    std::shared_ptr<const TextureData> picture() const;
    Vector4 uvRect() const;
};

}  // namespace platform
