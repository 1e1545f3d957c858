#include "weapon/FPSInputControllerMobile.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace game {

using namespace platform;

void FPSInputControllerMobile::Reflect(TypeBuilder<FPSInputControllerMobile>& t) {
    t.field("touchMove", &FPSInputControllerMobile::touchMove)
        .field("touchAim", &FPSInputControllerMobile::touchAim)
        .field("touchShoot", &FPSInputControllerMobile::touchShoot)
        .field("touchZoom", &FPSInputControllerMobile::touchZoom)
        .field("touchJump", &FPSInputControllerMobile::touchJump)
        .field("ImgButton", &FPSInputControllerMobile::ImgButton)
        .field("TouchSensMult", &FPSInputControllerMobile::TouchSensMult);
}

void FPSInputControllerMobile::Awake() {
    FPSmotor = Ref<FPSController>(GetComponent<FPSController>());
    Commands();
}

void FPSInputControllerMobile::Start() {
    // Place the areas before the first touch is read; drawing keeps them placed afterwards.
    for (TouchScreenVal* c : {&touchMove, &touchAim, &touchShoot, &touchZoom}) c->Initial();
}

void FPSInputControllerMobile::Update() {
    // Either may come after this component on the object; look again while missing.
    if (!FPSmotor) FPSmotor = Ref<FPSController>(GetComponent<FPSController>());
    FPSController* view = FPSmotor.get();
    FPSGunCommands* gun = Commands();
    const Vector2 d = touchAim.OnDragDirection(true);
    const Vector2 m = touchMove.OnTouchDirection(false);
    // Beside the desktop layer: without fingers its zero look and move would wipe the mouse and
    // keys out, so it feeds the view only while touched and once more after the last finger lifts.
    const bool touched = Input::touchCount() > 0;
    const bool feed = touched || fedLastFrame_;
    fedLastFrame_ = touched;
    if (view && feed) {
        view->Aim(Vector2{d.x, -d.y} * TouchSensMult);
        view->Move({m.x, 0.f, m.y});
        view->Jump(Input::GetButton("Jump"));
    }
    const bool shoot = touchShoot.OnTouchPress();
    const bool zoom = touchZoom.OnTouchRelease();
    if (!gun) return;
    if (shoot) gun->Shoot();
    if (zoom) gun->ZoomToggle();
}

void FPSInputControllerMobile::OnGUI() {
    touchMove.Draw();
    touchAim.Draw();
    touchShoot.Draw();
    touchZoom.Draw();
}

}  // namespace game
