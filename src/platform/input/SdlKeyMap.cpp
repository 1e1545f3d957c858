/*
 * Translates SDL's key, mouse and controller numbers into KeyCode values, keeping no state. Runs
 * of consecutive keys are mapped by arithmetic and the remaining keys by a switch, while
 * controller buttons go through by number. Keys and mouse buttons that are not listed come back as
 * None.
 */
#include "platform/input/SdlKeyMap.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_mouse.h>

namespace platform {
namespace {

// Relies on the KeyCode enumerators after first being consecutive and in SDL's order. The range is
// not checked here, so callers test it before calling.
KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

}  // namespace

KeyCode KeyFromSdlKeycode(int32_t k) {
    // SDL's letter keycodes are the lowercase characters, so 'c' is 2 past 'a' and gives A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return Offset(KeyCode::A, k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Offset(KeyCode::Alpha0, k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and puts 0 after 9, so this run starts at 1 and keypad 0 has
    // its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Offset(KeyCode::Keypad1, k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    default: return KeyCode::None;
    }
}

KeyCode KeyFromSdlMouseButton(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    // SDL counts left, middle, right, while here right is Mouse1 and middle is Mouse2; subtracting
    // SDL_BUTTON_LEFT would swap the two.
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
    }
}

KeyCode KeyFromSdlControllerButton(uint8_t b) {
    // Checks the first and last button of the run at compile time, because the number is passed on
    // without a table.
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
    return JoystickButton(b);
}

}  // namespace platform
