/*
 * Runs an endless coroutine while enabled that moves a shine band across the image. Sweep writes
 * the material values and Shine copies them to the image.
 */
#include "hud/ShiningItem.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace game {

float ShiningItem::materialFloat(const std::string& name) const {
    auto it = material_.find(name);
    return it == material_.end() ? 0.f : it->second;
}

void ShiningItem::OnEnable() {
    sr = GetComponent<platform::Image>();
    StopAllCoroutines();  // one sweep at a time
    StartCoroutine(Sweep());
}

void ShiningItem::OnDisable() {
    // Stopping the sweep first keeps it from restoring the width; the zero then clears the band
    // from the image.
    StopAllCoroutines();
    material_["_Width"] = 0.f;
    Shine();
}

void ShiningItem::Shine() {
    if (platform::Image* img = sr.get()) img->shine = {materialFloat("_TimeController"), materialFloat("_Width")};
}

platform::Coroutine ShiningItem::Sweep() {
    for (;;) {
        float t = 0.f;
        const float speed = shiningTime > 0.f ? 1.f / shiningTime : 1.f;
        material_["_Width"] = width;
        while (t <= shiningTime) {
            t += platform::Time::deltaTime;
            // With shiningTime 2, speed is 0.5, so t = 1 gives k = 0.5, halfway from Min to Max.
            // The clamp stops a last long frame overshooting Max.
            const float k = std::clamp(speed * t, 0.f, 1.f);
            material_["_TimeController"] = Min + (Max - Min) * k;
            Shine();
            co_await platform::NextFrame{};
        }
        co_await platform::WaitForSeconds(0.1);
        material_["_Width"] = 0.f;
        Shine();
    }
}

}  // namespace game
