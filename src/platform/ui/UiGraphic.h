#pragma once
// Something the UI draws: a colour, and whether it catches the pointer.
#include "platform/core/Reflect.h"

namespace platform {

class UiDrawList;
struct UiTransform2D;

class UiGraphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Colour set by a selectable's tint transition, multiplied into `color` when drawn.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

    // Appends this graphic's drawing for `rect` (canvas units) mapped to the screen by `toScreen`.
    virtual void Draw(UiDrawList& out, const Rect& rect, const UiTransform2D& toScreen) const = 0;

    static void Reflect(TypeBuilder<UiGraphic>& t);

private:
    Color tint_ = Color::white();
};

}  // namespace platform
