#pragma once
// Where pointer input enters the UI: the input subsystem calls these for the mouse (pointer id
// kMouse) and for each touch (its finger id). Positions are screen pixels, origin bottom-left.
// The top-most raycast target under the pointer (higher canvas sort order first, then later
// siblings) receives the press; a release inside the same button that got the press clicks it.
#include "platform/core/Math.h"

namespace platform {

class GameObject;

class UiEventSystem {
public:
    static constexpr int kMouse = -1;
    // A pointer that moves this far (pixels) while pressed inside a scroll view starts scrolling
    // and no longer clicks.
    static constexpr float kDragThreshold = 10.f;

    static void PointerDown(int pointerId, Vector2 screenPos);
    static void PointerMove(int pointerId, Vector2 screenPos);
    static void PointerUp(int pointerId, Vector2 screenPos);
    // The pointer went away without a release (a canceled touch): nothing clicks.
    static void PointerCancel(int pointerId);
    // Mouse wheel over a scroll view (steps; positive y shows what is above).
    static void Scroll(Vector2 screenPos, Vector2 steps);
    // Whether a raycast target of the UI is under the point, so game code can leave that click or
    // touch to the UI: `if (Input::GetMouseButtonDown(0) && !IsPointerOverUi(mouse)) Fire();`
    static bool IsPointerOverUi(Vector2 screenPos);
    static GameObject* Raycast(Vector2 screenPos);
};

}  // namespace platform
