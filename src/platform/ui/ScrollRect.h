#pragma once
// A view that scrolls its content by dragging. The content moves inside its parent's rectangle
// (the viewport) and, when clamped, never shows empty space where the content could cover it.
// The scroll rect clips its children to its own rectangle.
#include "platform/core/Reflect.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiRect.h"

namespace platform {

class ScrollRect final : public Behaviour {
public:
    Ref<UiRect> content;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    float scrollSensitivity = 20.f;  // canvas units per wheel step

    static void Reflect(TypeBuilder<ScrollRect>& t);

    // Moves the content by a pointer movement in screen pixels, then clamps.
    void DragBy(Vector2 screenDelta);
    // Wheel steps (positive y shows what is above).
    void Scroll(Vector2 steps);
    // Scrolls the least distance that shows `target` (a rectangle inside the content) whole.
    void Reveal(const UiRect& target);
    // Pulls the content back inside the viewport (Clamped only); uses the last layout.
    void Clamp();
    // 0..1 per axis: 0 shows the left/bottom end, 1 the right/top end.
    Vector2 normalizedPosition() const;

private:
    void MoveContent(Vector2 delta);
};

// Clips what its children draw (and where they catch the pointer) to its own rectangle.
class RectMask final : public Behaviour {
public:
    static void Reflect(TypeBuilder<RectMask>& t) {}
};

}  // namespace platform
