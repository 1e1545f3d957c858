#pragma once
// Easing curves for tweens: t in [0, 1] maps to a blend factor (0 at 0, 1 at 1; some overshoot between).
namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    Spring,
};

// The eased factor for t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace platform
