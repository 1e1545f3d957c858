#pragma once
// One finger on the screen, as game code reads it. Positions are pixels with the origin at the bottom left.
#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = -1;            // the smallest id free when the finger went down; reused afterwards
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the previous frame (zero on Began)
    float deltaTime = 0.f;        // seconds since the previous frame's report of this touch
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;             // 2 for the second quick tap near the first, and so on
};

inline bool IsTouchOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace platform
