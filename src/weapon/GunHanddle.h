#pragma once
// The rifle holder: lists the rig's rifles, keeps one selected and forwards commands to it.
// Only the rifles shown when it starts are listed: the level hides the ones not chosen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "weapon/Gun.h"
#include "weapon/ShotUi.h"

namespace game {

class GunHanddle : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> FPScamera;
    std::vector<platform::Ref<Gun>> Guns;
    int GunIndex = 0;
    platform::Ref<Gun> CurrentGun;
    platform::Ref<platform::Slider> mainSlider;

    void Start() override;
    void SwitchGun(int index);
    void SwitchGun() { SwitchGun(Guns.empty() ? 0 : (GunIndex + 1) % static_cast<int>(Guns.size())); }
    void Shoot();
    void Zoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(platform::Vector2 delta);
    void HoldBreath(int noiseMult);
    // The zoom slider's value changed: the selected rifle reads it.
    void sliderValue();

    static void Reflect(platform::TypeBuilder<GunHanddle>& t);

private:
    void SwitchToNext() { SwitchGun(); }
};

}  // namespace game
