/*
 * Maps tween progress to a blend factor with one closed formula per curve, keeping no state
 * between calls.
 */
#include "platform/anim/Easing.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float Evaluate(Ease ease, float t) {
    // Besides fixing the end values, the clamp keeps 1 - t from going negative, where the
    // fractional power in Spring would give NaN.
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        // The two halves meet at t = 0.5, where both give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(t * kPi));
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1.f;
            // Passes 1 before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
            return 1.f + u * u * ((s + 1.f) * u + s);
        }
        case Ease::Spring: {
            // A damped wobble that overshoots and settles exactly on 1.
            float wobble = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.f - t, 2.2f) + t;
            return wobble * (1.f + 1.2f * (1.f - t));
        }
    }
    return t;
}

}  // namespace platform
