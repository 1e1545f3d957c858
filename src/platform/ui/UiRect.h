#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors and a pivot.
// UI objects nest by the transform hierarchy under a Canvas; the transform's own position is not used.
#include "platform/core/Reflect.h"

namespace platform {

// A 2D affine map (rotation and uniform scale in m, then offset t).
struct UiTransform2D {
    glm::mat2 m{1.f};
    Vector2 t{0.f};

    Vector2 Apply(Vector2 p) const { return m * p + t; }
    Vector2 ApplyVector(Vector2 v) const { return m * v; }
    UiTransform2D Inverse() const;
    float scale() const { return glm::length(m[0]); }
    float rotation() const;  // degrees, anticlockwise
    static UiTransform2D Scale(float s);
    // Rotation by `degrees` anticlockwise about `pivot`.
    static UiTransform2D RotateAbout(Vector2 pivot, float degrees);
    friend UiTransform2D operator*(const UiTransform2D& a, const UiTransform2D& b) {
        return {a.m * b.m, a.m * b.t + a.t};
    }
};

class UiRect final : public Component {
public:
    // Anchors are fractions of the parent's rectangle; equal anchors give a fixed size of sizeDelta,
    // spread anchors stretch (sizeDelta is then added to the anchored span).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};             // within this rectangle
    Vector2 anchoredPosition{0.f, 0.f};   // pivot relative to the anchors' reference point
    Vector2 sizeDelta{100.f, 100.f};
    float rotation = 0.f;  // degrees about Z, anticlockwise, about the pivot; children turn with it

    static void Reflect(TypeBuilder<UiRect>& t);

    // Where this rectangle lies inside `parent` (both in the parent's space, y up).
    Rect Place(const Rect& parent) const;
    static Rect Place(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                      Vector2 sizeDelta);

    // Results of the last layout: the rectangle in the parent's space (canvas units) and the map
    // from that space to screen pixels (origin bottom-left).
    const Rect& rect() const { return rect_; }
    const UiTransform2D& localToScreen() const { return toScreen_; }
    // Axis-aligned bounds on screen in pixels, origin bottom-left.
    Rect screenRect() const;
    Vector2 ScreenToLocal(Vector2 screen) const { return toScreen_.Inverse().Apply(screen); }
    bool ContainsScreenPoint(Vector2 screen) const { return rect_.Contains(ScreenToLocal(screen)); }
    bool laidOut() const { return laidOut_; }

    void SetLayout(const Rect& rect, const UiTransform2D& toScreen) {
        rect_ = rect;
        toScreen_ = toScreen;
        laidOut_ = true;
    }

private:
    Rect rect_;
    UiTransform2D toScreen_;
    bool laidOut_ = false;
};

// Axis-aligned screen bounds of `r` mapped by `m`.
Rect ScreenBounds(const Rect& r, const UiTransform2D& m);
// `r` as drawn before its rotation: its scaled size, centred where its centre lands on screen.
Rect ScreenRectAroundCentre(const Rect& r, const UiTransform2D& m);

}  // namespace platform
