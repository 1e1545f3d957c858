#pragma once
// Touch input layer of the player rig: its own on-screen areas for moving, aiming, shooting and
// zooming feed the first-person controller and the rifle holder on the same object.
#include "platform/assets/TextureData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "weapon/FPSController.h"
#include "weapon/FPSRifleLink.h"
#include "weapon/TouchScreenVal.h"

namespace game {

class FPSInputControllerMobile : public platform::Behaviour {
public:
    platform::Ref<GunHanddle> gunHanddle;
    platform::Ref<FPSController> FPSmotor;
    TouchScreenVal touchMove, touchAim, touchShoot, touchZoom;
    TouchScreenVal touchJump;  // jumping comes from the "Jump" button
    platform::Asset<platform::TextureData> ImgButton;
    float TouchSensMult = 0.05f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Where the rifle commands go (the holder, or a stand-in implementing FPSGunCommands).
    FPSGunCommands* Commands() { return link_.Get(*this, gunHanddle); }

    static void Reflect(platform::TypeBuilder<FPSInputControllerMobile>& t);

private:
    FPSGunLink link_;
    bool fedLastFrame_ = false;  // the view got this layer's input last frame
};

}  // namespace game
