#pragma once
// SDL's key, mouse button and controller button numbers as our key codes.
#include <cstdint>

#include "platform/input/KeyCode.h"

namespace platform {

// An SDL_Keycode (the key's meaning in the current layout); None for keys we do not name.
KeyCode KeyFromSdlKeycode(int32_t sdlKeycode);
// SDL_BUTTON_LEFT.. to Mouse0..Mouse4.
KeyCode KeyFromSdlMouseButton(uint8_t sdlButton);
// SDL_GameControllerButton to JoystickButton0..15.
KeyCode KeyFromSdlControllerButton(uint8_t sdlButton);

}  // namespace platform
