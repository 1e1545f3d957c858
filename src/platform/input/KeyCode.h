#pragma once
// Physical keys, mouse buttons and controller buttons, one code space so virtual buttons can bind any of them.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Every code but None, in order. Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
// Controller buttons in the standard controller layout: 0 A, 1 B, 2 X, 3 Y, 4 Back, 5 Guide, 6 Start,
// 7 left stick, 8 right stick, 9 left shoulder, 10 right shoulder, 11-14 pad up/down/left/right.
// The two trigger codes are the analogue triggers pressed past half travel.
#define WILDSCOPE_KEY_CODES(X) \
    X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End) X(PageUp) X(PageDown) \
    X(Quote) X(Comma) X(Minus) X(Period) X(Slash) X(Semicolon) X(Equals) X(LeftBracket) X(Backslash) X(RightBracket) X(BackQuote) \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9) \
    X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus) X(KeypadEnter) \
    X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(CapsLock) X(Pause) X(Print) \
    X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3) X(Mouse4) \
    X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3) X(JoystickButton4) X(JoystickButton5) X(JoystickButton6) X(JoystickButton7) X(JoystickButton8) X(JoystickButton9) X(JoystickButton10) X(JoystickButton11) X(JoystickButton12) X(JoystickButton13) X(JoystickButton14) X(JoystickButton15) \
    X(JoystickLeftTrigger) X(JoystickRightTrigger)

enum class KeyCode : uint16_t {
    None = 0,
#define WILDSCOPE_KEY_ENUM(n) n,
    WILDSCOPE_KEY_CODES(WILDSCOPE_KEY_ENUM)
#undef WILDSCOPE_KEY_ENUM
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kJoystickButtonCount = 16;

inline KeyCode JoystickButton(int index) {
    if (index < 0 || index >= kJoystickButtonCount) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index);
}

// The enumerator's name ("LeftShift", "Mouse0"); "None" for codes out of range.
std::string_view KeyCodeName(KeyCode code);
// Parses a name as written by KeyCodeName, ignoring case; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace platform
