/*
 * Passes game code's queries on to InputSystem, which holds the state of the frame; nothing is
 * stored here. Mouse buttons are turned into key codes first, so they share the held, down and up
 * bits of the keyboard.
 */
#include "platform/input/Input.h"

#include <spdlog/spdlog.h>

#include "platform/input/InputSystem.h"

namespace platform {
namespace {

// Relies on the five mouse codes following Mouse0 without a gap. Other numbers give None, which
// InputSystem reads as not pressed.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 4) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

float Input::GetAxis(const std::string& name) { return InputSystem::GetAxis(name); }
float Input::GetAxisRaw(const std::string& name) { return InputSystem::GetAxisRaw(name); }
bool Input::GetButton(const std::string& name) { return InputSystem::GetButton(name); }
bool Input::GetButtonDown(const std::string& name) { return InputSystem::GetButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return InputSystem::GetButtonUp(name); }
bool Input::GetKey(KeyCode key) { return InputSystem::GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return InputSystem::GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::GetKeyUp(MouseKey(button)); }
bool Input::anyKey() { return InputSystem::anyKey(); }
bool Input::anyKeyDown() { return InputSystem::anyKeyDown(); }

Vector3 Input::mousePosition() {
    Vector2 p = InputSystem::mousePosition();
    return {p.x, p.y, 0.f};
}

Vector2 Input::mouseScrollDelta() { return InputSystem::mouseScrollDelta(); }
int Input::touchCount() { return static_cast<int>(InputSystem::touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = InputSystem::touches();
    // The sign is tested before the cast, since a negative index would become a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= t.size()) {
        spdlog::error("Input: GetTouch({}) with {} touches", index, t.size());
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

// The reference points into the live touch list, so a caller that needs the touches beyond this
// frame has to copy them.
const std::vector<Touch>& Input::touches() { return InputSystem::touches(); }
Vector3 Input::acceleration() { return InputSystem::acceleration(); }

void Input::Rumble(float low, float high, float seconds) { InputSystem::Rumble(low, high, seconds); }

}  // namespace platform
