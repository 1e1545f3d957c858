#pragma once

namespace platform {
// Registers the input components (TouchStick, TouchPad, TouchButton, MouseAsTouch). Idempotent.
void RegisterInputTypes();
}  // namespace platform
