#pragma once
// Desktop input layer of the player rig: reads the virtual axes, buttons and keys and feeds the
// first-person controller and the rifle holder on the same object.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "weapon/FPSController.h"
#include "weapon/FPSRifleLink.h"

namespace game {

class FPSInputController : public platform::Behaviour {
public:
    platform::Ref<GunHanddle> gunHanddle;
    platform::Ref<FPSController> FPSmotor;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(platform::TypeBuilder<FPSInputController>& t);

    // Where the rifle commands go (the holder, or a stand-in implementing FPSGunCommands).
    FPSGunCommands* Commands() { return link_.Get(*this, gunHanddle); }

private:
    FPSGunLink link_;
};

}  // namespace game
