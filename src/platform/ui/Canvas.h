#pragma once
// The root of a screen-space UI. With ScaleWithScreenSize the canvas is laid out at the reference
// resolution and scaled to the screen, matching width (0), height (1) or between them. Nested in
// another canvas it is only a part of that one, unless overrideSorting is set.
#include "platform/core/Reflect.h"
#include "platform/ui/UiEnums.h"

namespace platform {

class Canvas final : public Behaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.f;  // ConstantPixelSize
    int sortOrder = 0;        // higher draws on top and is hit first
    // A canvas inside another one that sorts on its own by sortOrder, among the root canvases
    // (a panel above every HUD canvas); laid out in its parent's rectangle all the same.
    bool overrideSorting = false;

    static void Reflect(TypeBuilder<Canvas>& t);

    // Screen pixels per canvas unit at this screen size.
    float ScaleFor(Vector2 screenPixels) const;
    // The last layout's scale and size in canvas units.
    float scale() const { return scale_; }
    Vector2 size() const { return size_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float scale_ = 1.f;
    Vector2 size_{1280.f, 720.f};
};

}  // namespace platform
