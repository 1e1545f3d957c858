/*
 * Moves the marker up and down along a sine wave, one full wave per period.
 */
#include "menus/LevelMarkerAnimation.h"

#include <cmath>

#include "menus/LevelList.h"
#include "menus/MenuCommon.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

namespace game {

void LevelMarkerAnimation::Update() {
    auto* marker = menus::Child(gameObject(), menus::LevelButton::kMarker);
    auto* rect = marker ? marker->GetComponent<platform::UiRect>() : nullptr;
    if (!rect || period <= 0.f) return;
    // The rest position is taken once, before the first move, so offsets do not add up.
    if (!placed_) rest_ = rect->anchoredPosition, placed_ = true;
    phase_ = std::fmod(phase_ + static_cast<float>(platform::Time::unscaledDeltaTime) / period, 1.f);
    float s = std::sin(phase_ * 6.2831853f);
    // The sine is shifted to stay at or above rest: amplitude 8 gives offsets from 0 to 8, with 4
    // at phase 0.
    rect->anchoredPosition = {rest_.x, rest_.y + amplitude * 0.5f * (1.f + s)};
}

}  // namespace game
