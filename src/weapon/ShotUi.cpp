/*
 * Clamps a slider value before comparing it, so pushing past an end already reached sends no
 * message.
 */
#include "weapon/ShotUi.h"

#include "platform/core/GameObject.h"

namespace game {

void ZoomSlider::SetValue(float v) {
    v = platform::Mathf::Clamp(v, minValue, maxValue);
    if (v == value) return;
    value = v;
    if (receiver && !onValueChanged.empty()) receiver->SendMessage(onValueChanged);
}

}  // namespace game
