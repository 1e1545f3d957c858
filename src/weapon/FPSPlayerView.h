#pragma once
// Stand-in for the rifle's view of the first-person controller (weapon/PlayerView.h) while that
// header is not in the tree. Same members; FPSController.h uses the real one when it exists.
#include "platform/core/Math.h"

namespace game {

class PlayerView {
public:
    virtual ~PlayerView() = default;

    // Written by the rifle.
    float sensitivityXMult = 1.f;
    float sensitivityYMult = 1.f;
    bool Noise = false;
    float stunY = 0.f;
    platform::Vector3 localCameraRotationOffset{0.f};
    float breathHolderValtarget = 1.f;

    // Read by the rifle.
    platform::Vector3 rotationDif{0.f};
    platform::Vector3 direction{0.f};
    virtual platform::Vector3 MotorVelocity() const = 0;

    virtual void HideGun(bool visible) = 0;
};

}  // namespace game
