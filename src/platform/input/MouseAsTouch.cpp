/*
 * Switches mouse-as-touch on while the component is enabled, after attaching the input system to
 * the current engine if there is one.
 */
#include "platform/input/MouseAsTouch.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace platform {

void MouseAsTouch::OnEnable() {
    if (Engine* e = Engine::Current()) InputSystem::Attach(*e);
    InputSystem::SetMouseAsTouch(true);
}

void MouseAsTouch::OnDisable() { InputSystem::SetMouseAsTouch(false); }

}  // namespace platform
