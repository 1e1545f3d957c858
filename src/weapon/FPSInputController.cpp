#include "weapon/FPSInputController.h"

#include "platform/core/GameObject.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"

namespace game {

using namespace platform;

namespace {
// The letter keys are consecutive codes; reached by offset because the key table's own X
// enumerator does not come out under that name.
constexpr KeyCode Letter(char c) { return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')); }
}  // namespace

void FPSInputController::Reflect(TypeBuilder<FPSInputController>&) {}

void FPSInputController::Awake() {
    Commands();
    FPSmotor = Ref<FPSController>(GetComponent<FPSController>());
}

void FPSInputController::Start() {
    Cursor::visible = false;
    Cursor::lockState = CursorLockMode::Locked;
}

void FPSInputController::Update() {
    if (!FPSmotor) FPSmotor = Ref<FPSController>(GetComponent<FPSController>());
    FPSController* view = FPSmotor.get();
    FPSGunCommands* gun = Commands();
    // A panel over the level frees the pointer: its clicks and the wheel belong to the panel, not
    // to the rifle or the view (the level's HUD locks the cursor again once the panel goes).
    const bool captured = Cursor::lockState == CursorLockMode::Locked;
    if (view) {
        view->Aim(captured ? Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")} : Vector2{0.f});
        view->Move({Input::GetAxis("Horizontal"), 0.f, Input::GetAxis("Vertical")});
        view->Jump(Input::GetButton("Jump"));
        // Sprinting and holding the breath share the key (Shift, a controller's left shoulder).
        const bool shift = Input::GetButton("Hold Breath");
        if (shift) view->Boost(1.4f);
        view->Holdbreath(shift ? 0.f : 1.f);
    }
    if (!gun || !captured) return;
    if (Input::GetButton("Fire1")) gun->Shoot();
    if (Input::GetButtonDown("Fire2")) gun->Zoom();
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0.f) gun->ZoomAdjust(-1);
    if (wheel > 0.f) gun->ZoomAdjust(1);
    if (Input::GetButtonDown("Reload")) gun->Reload();
    if (Input::GetButtonDown("Switch Gun")) gun->SwitchGun();
    if (Input::GetKeyDown(Letter('z'))) gun->OffsetAdjust({0.f, -1.f});
    if (Input::GetKeyDown(Letter('x'))) gun->OffsetAdjust({0.f, 1.f});
    if (Input::GetKeyDown(Letter('c'))) gun->OffsetAdjust({-1.f, 0.f});
    if (Input::GetKeyDown(Letter('v'))) gun->OffsetAdjust({1.f, 0.f});
}

}  // namespace game
