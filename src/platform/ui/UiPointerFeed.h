#pragma once
// The input system's pointers into the UI, once a frame after InputSystem::BeginFrame: the mouse
// (left button; moves; wheel) as UiEventSystem::kMouse, each touch by its finger id. While the
// cursor is locked (the view has the mouse) the mouse reaches no control; touches still do.
#include "platform/core/Math.h"

namespace platform {

class UiSystem;

class UiPointerFeed {
public:
    void Frame(UiSystem& ui);

private:
    Vector2 lastMouse_{0.f};
    bool seenMouse_ = false;
    bool wasLocked_ = false;
};

}  // namespace platform
