/*
 * Keeps one rifle of the rig selected and passes commands on to it, ignoring them while none is
 * selected. Start fills the list if it is empty, gives the rifles the shared camera and selects
 * the first, and later changes go through SwitchGun.
 */
#include "weapon/GunHanddle.h"

#include "platform/core/GameObject.h"
#include "weapon/PlayerView.h"

namespace game {

using namespace platform;

void GunHanddle::Reflect(TypeBuilder<GunHanddle>& t) {
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("mainSlider", &GunHanddle::mainSlider)
        .method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun))
        .method("SwitchNext", &GunHanddle::SwitchToNext)
        .method("Shoot", &GunHanddle::Shoot)
        .method("Zoom", &GunHanddle::Zoom)
        .method("ZoomToggle", &GunHanddle::ZoomToggle)
        .method("Reload", &GunHanddle::Reload)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .method("HoldBreath", &GunHanddle::HoldBreath)
        .method("sliderValue", &GunHanddle::sliderValue);
}

void GunHanddle::Start() {
    if (Guns.empty())
        for (Gun* g : GetComponentsInChildren<Gun>()) Guns.emplace_back(g);
    for (auto& g : Guns) {
        if (!g) continue;
        if (FPScamera) {
            g->NormalCamera = FPScamera;
            g->fovTemp = FPScamera->fieldOfView;
        }
    }
    // The camera and fovTemp must be set by now, because Gun::SetActive writes fovTemp back into
    // the camera.
    SwitchGun(0);
}

void GunHanddle::SwitchGun(int index) {
    // Start gives this camera to the rifles as NormalCamera, which a follow shot disables, so no
    // switch happens during a ride.
    if (!FPScamera || !FPScamera->enabled()) return;
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    // An index out of range leaves the rifles put away and CurrentGun unchanged.
    if (index >= 0 && index < static_cast<int>(Guns.size()) && Guns[static_cast<size_t>(index)]) {
        GunIndex = index;
        CurrentGun = Guns[static_cast<size_t>(index)];
        CurrentGun->SetActive(true);
    }
    // Three zoom entries give a maximum of 2, the last index that Gun::sliderValue can pick.
    if (mainSlider && CurrentGun) mainSlider->maxValue = static_cast<float>(CurrentGun->ZoomFOVLists.size()) - 1.f;
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(Vector2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}
void GunHanddle::sliderValue() {
    if (CurrentGun) CurrentGun->sliderValue();
}
void GunHanddle::HoldBreath(int noiseMult) {
    if (!CurrentGun) return;
    if (PlayerView* v = CurrentGun->FPSmotor()) v->breathHolderValtarget = static_cast<float>(noiseMult);
}

}  // namespace game
