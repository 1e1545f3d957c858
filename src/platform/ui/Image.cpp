/*
 * Draws a UI picture by choosing its texture and uv rectangle, then queuing either a plain
 * rectangle or a full image command. The texture and uv choices follow the same test, so a
 * sprite's sub-rectangle is never applied to the fallback texture.
 */
#include "platform/ui/Image.h"

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("texture", &Image::texture)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount);
}

std::shared_ptr<const TextureData> Image::picture() const {
    if (sprite && sprite->texture) return sprite->texture;
    return texture.ptr;
}

Vector4 Image::uvRect() const {
    if (!sprite || !sprite->texture) return {0.f, 0.f, 1.f, 1.f};
    const TextureData& tex = *sprite->texture;
    const glm::vec4& r = sprite->rect;
    // An empty sprite rectangle means the whole texture, and an empty texture would divide by zero
    // below.
    if (tex.width <= 0 || tex.height <= 0 || r.z <= 0.f || r.w <= 0.f) return {0.f, 0.f, 1.f, 1.f};
    // For a 100x200 texture and a sprite at (10, 20) sized 30x40, u runs from 0.1 to 0.4 and v
    // from 0.7 to 0.9.
    float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    // Sprite rows count from the top; uvs from the bottom.
    return {r.x / w, 1.f - (r.y + r.w) / h, (r.x + r.z) / w, 1.f - r.y / h};
}

void Image::Draw(UiDrawList& out, const Rect& rect, const UiTransform2D& toScreen) const {
    Color c = drawColor();
    bool filled = type == ImageType::Filled;
    if (c.a <= 0.f || (filled && fillAmount <= 0.f)) return;
    Rect r = ScreenRectAroundCentre(rect, toScreen);
    float rot = toScreen.rotation();
    auto pic = picture();
    // A fill or a shine needs the image command even without a picture, since AddRect takes
    // neither.
    if (!pic && !filled && shine.y <= 0.f) {
        out.AddRect(r, c, rot);
        return;
    }
    UiDrawCommand cmd;
    cmd.rect = r;
    cmd.rotation = rot;
    cmd.color = c;
    cmd.texture = std::move(pic);
    cmd.uv = uvRect();
    cmd.filled = filled;
    cmd.fillMethod = fillMethod;
    cmd.fillAmount = filled ? Mathf::Clamp01(fillAmount) : 1.f;
    cmd.shine = shine;
    out.AddImage(std::move(cmd));
}

}  // namespace platform
