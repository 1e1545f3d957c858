/*
 * Registers each enabled canvas with the UI system and works out its scale from the screen size.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortOrder", &Canvas::sortOrder)
        .field("overrideSorting", &Canvas::overrideSorting);
}

float Canvas::ScaleFor(Vector2 screen) const {
    // Also keeps zero and negative sizes away from the logarithms below.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0.f ||
        referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return scaleFactor > 0.f ? scaleFactor : 1.f;
    // Blend in log space so that doubling one side and halving the other cancel out.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // With a 1280x720 reference and a match of 0.5, a 2560x360 screen gives w = 1 and h = -1,
    // which blend to 0 and a scale of 1; 2560x720 gives 0.5 and about 1.41.
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

void Canvas::OnEnable() { UiSystem::Get().AddCanvas(*this); }

void Canvas::OnDisable() {
    // Find can come back null, so a canvas disabled when there is no UI system has nothing to
    // leave.
    if (UiSystem* s = UiSystem::Find()) s->RemoveCanvas(*this);
}

}  // namespace platform
