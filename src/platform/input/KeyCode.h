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
#define WILDSCOPE_KEY_CODES(KEY) \
    KEY(Backspace) KEY(Tab) KEY(Return) KEY(Escape) KEY(Space) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) \
    KEY(Quote) KEY(Comma) KEY(Minus) KEY(Period) KEY(Slash) KEY(Semicolon) KEY(Equals) KEY(LeftBracket) KEY(Backslash) KEY(RightBracket) KEY(BackQuote) \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8) KEY(Keypad9) \
    KEY(KeypadPeriod) KEY(KeypadDivide) KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus) KEY(KeypadEnter) \
    KEY(UpArrow) KEY(DownArrow) KEY(RightArrow) KEY(LeftArrow) \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(CapsLock) KEY(Pause) KEY(Print) \
    KEY(Mouse0) KEY(Mouse1) KEY(Mouse2) KEY(Mouse3) KEY(Mouse4) \
    KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3) KEY(JoystickButton4) KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7) KEY(JoystickButton8) KEY(JoystickButton9) KEY(JoystickButton10) KEY(JoystickButton11) KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14) KEY(JoystickButton15) \
    KEY(JoystickLeftTrigger) KEY(JoystickRightTrigger)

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
