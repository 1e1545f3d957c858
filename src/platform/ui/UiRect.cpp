/*
 * Holds the geometry of UI layout: placing a rectangle in its parent from anchors and pivot, and
 * mapping rectangles to the screen. Place ignores rotation, which has to come in through the
 * transform handed to SetLayout. screenRect reads that stored result, so it reflects the last
 * layout, not later field changes.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

namespace platform {

// Solves p = m * q + t for q, which gives inv * p - inv * t; m must be invertible, so a scale of
// zero will not do.
UiTransform2D UiTransform2D::Inverse() const {
    glm::mat2 inv = glm::inverse(m);
    return {inv, -(inv * t)};
}

// m[0] is the image of the x axis, so its angle is the rotation; uniform scale cancels out in
// atan2.
float UiTransform2D::rotation() const { return std::atan2(m[0][1], m[0][0]) * Mathf::Rad2Deg; }

UiTransform2D UiTransform2D::Scale(float s) { return {glm::mat2(s), Vector2(0.f)}; }

UiTransform2D UiTransform2D::RotateAbout(Vector2 pivot, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    glm::mat2 r(c, s, -s, c);  // columns: (c, s) and (-s, c)
    // The offset keeps the pivot in place: r * pivot + (pivot - r * pivot) = pivot.
    return {r, pivot - r * pivot};
}

void UiRect::Reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("rotation", &UiRect::rotation);
}

Rect UiRect::Place(const Rect& parent) const {
    return Place(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

// In a 200 by 100 parent at the origin, anchors 0 to 1 with sizeDelta (-20, -20), a centred pivot
// and no offset give a size of 180 by 80, the pivot at (100, 50) and the corner at (10, 10).
Rect UiRect::Place(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 anchoredPosition,
                   Vector2 sizeDelta) {
    Vector2 origin{parent.x, parent.y}, size{parent.width, parent.height};
    Vector2 lo = origin + aMin * size, hi = origin + aMax * size;
    Vector2 own = (hi - lo) + sizeDelta;
    Vector2 reference = lo + (hi - lo) * pivot;
    Vector2 pivotAt = reference + anchoredPosition;
    Vector2 corner = pivotAt - pivot * own;
    return {corner.x, corner.y, own.x, own.y};
}

Rect UiRect::screenRect() const { return ScreenBounds(rect_, toScreen_); }

Rect ScreenBounds(const Rect& r, const UiTransform2D& m) {
    // All four corners are mapped, since under rotation any of them can be the outermost.
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                    m.Apply({r.x + r.width, r.y + r.height})};
    Vector2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// For a 100 by 20 rectangle turned 90 degrees at scale 1 this keeps 100 by 20, where ScreenBounds
// gives 20 by 100. It suits draw commands, which carry their rotation separately.
Rect ScreenRectAroundCentre(const Rect& r, const UiTransform2D& m) {
    Vector2 c = m.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    float s = m.scale();
    return {c.x - r.width * s * 0.5f, c.y - r.height * s * 0.5f, r.width * s, r.height * s};
}

}  // namespace platform
