#pragma once
// A value between min and max, set by pressing or dragging along the slider's rectangle. The fill
// rectangle stretches to the value and the handle sits at it (both by their anchors).
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Slider final : public Selectable {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    float value = 0.f;  // read it through value(); write it through SetValue
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    std::vector<UiBinding> onValueChanged;  // bindings with argument "value" receive the new value
    UiEvent<float> valueChanged;

    static void Reflect(TypeBuilder<Slider>& t);

    float Value() const { return value; }
    // Clamps (and rounds with wholeNumbers); notifies when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }
    // Places the fill and handle rectangles for the current value.
    void UpdateVisuals();

    void Awake() override;
    bool TakesDrag() const override { return true; }
    void OnPointerDown(int pointerId, Vector2 screen) override { SetFromScreen(screen); }
    void OnDrag(int pointerId, Vector2 screen) override { SetFromScreen(screen); }

private:
    float Clean(float v) const;
    void SetFromScreen(Vector2 screen);
};

}  // namespace platform
