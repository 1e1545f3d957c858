#include "platform/ui/UiPointerFeed.h"

#include "platform/input/Cursor.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Touch.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void UiPointerFeed::Frame(UiSystem& ui) {
    // While the view holds the mouse its clicks belong to the game (the rifle), never to a control
    // under the hidden pointer; a press that was under way when the lock came is let go unclicked.
    const bool locked = Cursor::lockState == CursorLockMode::Locked;
    if (locked && !wasLocked_) ui.PointerCancel(UiEventSystem::kMouse);
    wasLocked_ = locked;
    // While the mouse plays a finger it arrives with the touches instead.
    if (!InputSystem::mouseAsTouch() && !locked) {
        const Vector2 p = InputSystem::mousePosition();
        // Only real motion: a still mouse must not drag what a press from code is holding.
        if (seenMouse_ && p != lastMouse_) ui.PointerMove(UiEventSystem::kMouse, p);
        if (InputSystem::GetKeyDown(KeyCode::Mouse0)) ui.PointerDown(UiEventSystem::kMouse, p);
        if (InputSystem::GetKeyUp(KeyCode::Mouse0)) ui.PointerUp(UiEventSystem::kMouse, p);
        if (const Vector2 wheel = InputSystem::mouseScrollDelta(); wheel != Vector2{0.f}) ui.Scroll(p, wheel);
        lastMouse_ = p;
        seenMouse_ = true;
    }
    for (const Touch& t : InputSystem::touches()) {
        switch (t.phase) {
        case TouchPhase::Began: ui.PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved: ui.PointerMove(t.fingerId, t.position); break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
            if (t.deltaPosition != Vector2{0.f}) ui.PointerMove(t.fingerId, t.position);
            ui.PointerUp(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled: ui.PointerCancel(t.fingerId); break;
        }
    }
}

}  // namespace platform
