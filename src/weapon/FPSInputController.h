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
    platform::Ref<platform::Component> gunHanddle;  // the holder, reached through FPSGunCommands
    platform::Ref<FPSController> FPSmotor;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(platform::TypeBuilder<FPSInputController>& t);

private:
    FPSGunCommands* Holder();
};

// The first component on the object (or else under it) that takes the holder's commands.
platform::Component* FindGunCommands(const platform::Component& self);

}  // namespace game
