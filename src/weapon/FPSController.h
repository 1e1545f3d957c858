#pragma once
// The first-person view and movement of the player rig: turns the view from the look input
// (sensitivity, smoothing, limits), shakes the scope hand unless the breath is held, applies and
// decays the rifle's recoil kick, bobs the camera while walking and drives the character motor.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/CharacterMotorComponent.h"
#include "platform/render/Camera.h"

#include "weapon/PlayerView.h"

namespace game {

// The rifle reads and writes the members it shares with the view through PlayerView:
// sensitivityXMult/YMult, Noise, stunY, localCameraRotationOffset, breathHolderValtarget (written),
// rotationDif, direction and the motor's velocity (read).
class FPSController : public platform::Behaviour, public PlayerView {
public:
    static inline platform::Ref<FPSController> instance;

    FPSController() { breathHolderValtarget = 1.f; }  // breathing until told otherwise

    // Scene fields.
    platform::Ref<platform::Camera> FPSCamera;   // empty: the first camera under the rig
    platform::Ref<platform::GameObject> FPSmain;  // what turns with the view; empty: this object
    platform::Ref<platform::Camera> GunView;      // draws the rifle model
    float sensitivityX = 15.f, sensitivityY = 15.f;
    float minimumX = -360.f, maximumX = 360.f;
    float minimumY = -60.f, maximumY = 60.f;
    float delayMouse = 3.f;
    float noiseX = 0.1f, noiseY = 0.1f;
    platform::Vector3 positionDif{0.f};

    // Run-time state.
    platform::Ref<platform::CharacterMotorComponent> motor;
    platform::Vector2 mouseDirection{0.f};
    float rotationX = 0.f, rotationY = 0.f;          // applied yaw and pitch
    float rotationXtemp = 0.f, rotationYtemp = 0.f;  // their targets
    platform::Quaternion originalRotation{1, 0, 0, 0};
    float noisedeltaX = 0.f, noisedeltaY = 0.f;
    float breathHolderVal = 1.f;
    platform::Vector3 lastRotation{0.f};
    platform::Vector3 localCameraPositionTemp{0.f};
    platform::Quaternion localCameraRotationTemp{1, 0, 0, 0};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Aim(platform::Vector2 dir) { mouseDirection = dir; }
    void Move(platform::Vector3 directionVector);
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    void CameraForceRotation(platform::Vector3 axis) { localCameraRotationOffset = axis; }
    void HideGun(bool visible) override;
    void gunViewZoom();
    platform::Vector3 MotorVelocity() const override;

    static float ClampAngle(float angle, float min, float max);

    static void Reflect(platform::TypeBuilder<FPSController>& t);

    // The hand shake's own clock: steps a second, and the most steps one frame may catch up.
    static constexpr float kShakeStepsPerSecond = 60.f;
    static constexpr float kMaxShakeSteps = 4.f;
    // Each shake step gives back this share of the sway, so the hand wanders around the aim
    // (about two seconds to settle) instead of walking away from it.
    static constexpr float kShakeReturnPerStep = 1.f / 120.f;

    // A breath held in the scope lasts as long as the breath bar under the scope (game seconds);
    // spent, the hand shakes again until the breath is let go, and the next breath is a full one.
    static constexpr float kBreathSeconds = 8.f;
    bool breathSpent() const { return breathHeld_ >= kBreathSeconds; }

private:
    platform::Transform* Turning() const;
    float shakeClock_ = 0.f;
    // How far the hand shake has put the view off the player's aim, in degrees.
    float swayX_ = 0.f, swayY_ = 0.f;
    float breathHeld_ = 0.f;  // game seconds of the breath held in the scope
};

}  // namespace game
