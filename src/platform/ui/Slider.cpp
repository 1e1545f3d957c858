/*
 * Keeps a value inside its limits and mirrors it into the anchors of the fill and handle. Presses
 * and drags become a 0..1 position along the slider, then a value, and pass through SetValue,
 * which cleans, stores, updates the visuals and notifies in that order. Loading uses the silent
 * path, so Awake raises no event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

namespace platform {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::SetValue);
}

void Slider::Awake() { SetValueWithoutNotify(value); }

float Slider::Clean(float v) const {
    // Sorting the limits lets minValue be the larger one, as Clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning, so dragging within one whole-number step, say from 7.1 to 7.4,
    // notifies nobody.
    if (v == value) return;
    // Stored before the event, so a listener that reads the slider sees the new value.
    value = v;
    UpdateVisuals();
    valueChanged.Invoke(onValueChanged, "slider \"" + name() + "\"", value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, a value of 2.5
    // gives 0.75.
    if (minValue == maxValue) return 0.f;
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Only the anchors along the slider's axis are written; the cross axis keeps its own. At 0.25
    // a reversed slider fills 0.75 to 1 with the handle at 0.75.
    int axis = horizontal ? 0 : 1;
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? 1.f - t : 0.f;
        fill->anchorMax[axis] = reversed ? 1.f : t;
    }
    if (UiRect* handle = handleRect.get()) {
        float at = reversed ? 1.f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromScreen(Vector2 screen) {
    if (!IsInteractable()) return;
    const UiRect* r = GetComponent<UiRect>();
    if (!r || !r->laidOut()) return;
    Vector2 p = r->ScreenToLocal(screen);
    const Rect& box = r->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float length = horizontal ? box.width : box.height;
    if (length <= 0.f) return;
    // Measured from the box's left or bottom edge: 50 into a length of 200 is 0.25, or 0.75 when
    // reversed. Positions beyond the ends are clamped by SetNormalizedValue.
    float t = horizontal ? (p.x - box.x) / length : (p.y - box.y) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

}  // namespace platform
