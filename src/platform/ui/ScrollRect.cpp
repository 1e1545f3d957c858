#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

// The viewport: the content's parent. Both rectangles come from the same layout space (the
// content's own rotation aside), so they compare directly.
const UiRect* ViewOf(const UiRect& content) {
    Transform* parent = content.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<UiRect>() : nullptr;
}

// Offset that brings [lo, lo + size] back over [viewLo, viewLo + viewSize]; content smaller than
// the view rests at the view's start (its top for the vertical axis).
float ClampAxis(float lo, float size, float viewLo, float viewSize, bool fromEnd) {
    if (size <= viewSize) return fromEnd ? (viewLo + viewSize) - (lo + size) : viewLo - lo;
    if (lo > viewLo) return viewLo - lo;
    if (lo + size < viewLo + viewSize) return (viewLo + viewSize) - (lo + size);
    return 0.f;
}

}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::MoveContent(Vector2 delta) {
    UiRect* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    c->anchoredPosition += delta;
    // Keep the last layout current so that Clamp and hit tests see the move at once.
    const Rect& r = c->rect();
    c->SetLayout({r.x + delta.x, r.y + delta.y, r.width, r.height}, c->localToScreen());
    Clamp();
}

void ScrollRect::DragBy(Vector2 screenDelta) {
    UiRect* c = content.get();
    if (!c || !c->laidOut()) return;
    const UiRect* view = ViewOf(*c);
    const UiTransform2D& frame = view && view->laidOut() ? view->localToScreen() : c->localToScreen();
    MoveContent(frame.Inverse().ApplyVector(screenDelta));
}

void ScrollRect::Scroll(Vector2 steps) { MoveContent(-steps * scrollSensitivity); }

void ScrollRect::Reveal(const UiRect& target) {
    UiRect* c = content.get();
    const UiRect* view = c ? ViewOf(*c) : nullptr;
    if (!view || !view->laidOut() || !target.laidOut()) return;
    const Rect v = view->screenRect(), t = target.screenRect();
    auto shift = [](float lo, float size, float viewLo, float viewSize) {
        if (lo < viewLo) return viewLo - lo;
        if (lo + size > viewLo + viewSize) return (viewLo + viewSize) - (lo + size);
        return 0.f;
    };
    const Vector2 by{shift(t.x, t.width, v.x, v.width), shift(t.y, t.height, v.y, v.height)};
    if (by.x != 0.f || by.y != 0.f) DragBy(by);
}

void ScrollRect::Clamp() {
    UiRect* c = content.get();
    if (!c || movementType != ScrollMovement::Clamped || !c->laidOut()) return;
    const UiRect* view = ViewOf(*c);
    if (!view || !view->laidOut()) return;
    const Rect& v = view->rect();
    Rect r = c->rect();
    Vector2 fix{horizontal ? ClampAxis(r.x, r.width, v.x, v.width, false) : 0.f,
                vertical ? ClampAxis(r.y, r.height, v.y, v.height, true) : 0.f};
    if (fix.x == 0.f && fix.y == 0.f) return;
    c->anchoredPosition += fix;
    c->SetLayout({r.x + fix.x, r.y + fix.y, r.width, r.height}, c->localToScreen());
}

Vector2 ScrollRect::normalizedPosition() const {
    const UiRect* c = content.get();
    const UiRect* view = c ? ViewOf(*c) : nullptr;
    if (!c || !view) return {0.f, 0.f};
    const Rect &r = c->rect(), &v = view->rect();
    Vector2 out{0.f, 0.f};
    if (r.width > v.width) out.x = Mathf::Clamp01((v.x - r.x) / (r.width - v.width));
    if (r.height > v.height) out.y = Mathf::Clamp01((v.y - r.y) / (r.height - v.height));
    return out;
}

}  // namespace platform
