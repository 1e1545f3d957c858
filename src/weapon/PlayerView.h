#pragma once
// What the rifle reads from and writes into the first-person controller. The controller of the
// player rig implements this next to its own component base; the rifle finds it under the rig's
// top-most object.
#include "platform/core/Math.h"

namespace game {

class PlayerView {
public:
    virtual ~PlayerView() = default;

    // Written by the rifle.
    float sensitivityXMult = 1.f;
    float sensitivityYMult = 1.f;
    bool Noise = false;                                  // scope hand shake
    float stunY = 0.f;                                   // vertical kick, decayed by the controller
    platform::Vector3 localCameraRotationOffset{0.f};    // Euler degrees added to the view
    float breathHolderValtarget = 0.f;

    // Read by the rifle.
    platform::Vector3 rotationDif{0.f};  // last change of the view's rotation, degrees
    platform::Vector3 direction{0.f};    // movement input
    virtual platform::Vector3 MotorVelocity() const = 0;

    // Shows or hides the rifle-view camera (and the scope overlay once hidden).
    virtual void HideGun(bool visible) = 0;
};

}  // namespace game
