#pragma once
// The mouse cursor as game code asks for it. The app applies it to the window (InputSystem::ApplyCursorToSdl).
namespace platform {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

struct Cursor {
    static inline bool visible = true;
    // Locked: hidden, held in place, motion still reported (relative mouse). Confined: kept inside the window.
    static inline CursorLockMode lockState = CursorLockMode::None;
};

}  // namespace platform
