#include "weapon/FPSController.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "weapon/Gun.h"

namespace game {

using namespace platform;

// Members inherited from PlayerView spell out their type, since &FPSController::Noise is really a
// pointer to a PlayerView member.
void FPSController::Reflect(TypeBuilder<FPSController>& t) {
    t.field("FPSCamera", &FPSController::FPSCamera)
        .field("FPSmain", &FPSController::FPSmain)
        .field("GunView", &FPSController::GunView)
        .field<float>("sensitivityXMult", &FPSController::sensitivityXMult)
        .field<float>("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field<bool>("Noise", &FPSController::Noise)
        .field<Vector3>("direction", &FPSController::direction)
        .field<Vector3>("rotationDif", &FPSController::rotationDif)
        .field("positionDif", &FPSController::positionDif)
        .method("Jump", &FPSController::Jump)
        .method("Boost", &FPSController::Boost)
        .method("Holdbreath", &FPSController::Holdbreath)
        .method("Stun", &FPSController::Stun)
        .method("HideGun", &FPSController::HideGun)
        .method("gunViewZoom", &FPSController::gunViewZoom);
}

// Takes off one full turn at most before clamping: 370 becomes 10, but 750 becomes 390 and ends at
// the upper limit.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return Mathf::Clamp(angle, min, max);
}

Transform* FPSController::Turning() const { return FPSmain ? FPSmain->transform() : transform(); }

void FPSController::Start() {
    instance = Ref<FPSController>(this);
    if (!FPSCamera) FPSCamera = Ref<Camera>(GetComponentInChildren<Camera>());
    if (FPSCamera) {
        // The bob and the rotation offset are measured from this rest pose, so it is saved before
        // either moves the camera.
        localCameraPositionTemp = FPSCamera->transform()->localPosition();
        localCameraRotationTemp = FPSCamera->transform()->localRotation();
        lastRotation = FPSCamera->transform()->eulerAngles();
    }
    motor = Ref<CharacterMotorComponent>(GetComponent<CharacterMotorComponent>());
    // Physics must not turn the body; the view code alone sets its rotation.
    if (auto* body = GetComponent<Rigidbody>())
        body->constraints |= kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
    originalRotation = Turning()->localRotation();
}

void FPSController::Update() {
    // A sprint boost fades back to walking speed.
    if (motor) motor->boostMults += (1.f - motor->boostMults) * Time::deltaTime;

    // The recoil kick sinks back a twentieth per frame.
    stunY += (0.f - stunY) / 20.f;

    // The hand shake is a per-frame rule of a 60-frame second; it runs on that clock whatever the
    // frame rate, so a window drawing 120 or 1000 frames a second shakes no faster than a phone.
    // The shake walks the view, but the walk is kept around the aim: the draw is centred (whole
    // numbers -10..9 lean half a step low, which walked the scope into the ground) and each step
    // gives a little of the sway back. A held breath freezes the sway where it is.
    const float swayBeforeX = swayX_, swayBeforeY = swayY_;
    if (Noise) {
        shakeClock_ += Time::unscaledDeltaTime * kShakeStepsPerSecond;
        // A long stall (a load, a breakpoint) does not come back as a burst of shake.
        shakeClock_ = std::min(shakeClock_, kMaxShakeSteps);
        for (; shakeClock_ >= 1.f - 1e-4f; shakeClock_ -= 1.f) {  // 1/60 s frames land on a step each
            const float t = static_cast<float>(Time::time);
            const float r1 = static_cast<float>(Random::Range(-10, 10)) + 0.5f;
            const float r2 = static_cast<float>(Random::Range(-10, 10)) + 0.5f;
            noisedeltaX += Time::timeScale * (noiseX * std::cos(t) * r1 / 5.f - noisedeltaX) / 100.f;
            noisedeltaY += Time::timeScale * (noiseY * std::sin(t) * r2 / 5.f - noisedeltaY) / 100.f;
            const float give = kShakeReturnPerStep * breathHolderVal * Time::timeScale;
            swayX_ += noisedeltaX * breathHolderVal - swayX_ * give;
            swayY_ += noisedeltaY * breathHolderVal - swayY_ * give;
        }
    } else {
        noisedeltaX = noisedeltaY = 0.f;
        shakeClock_ = 0.f;
        // Scope down: the view settles back onto the aim.
        const float give = std::min(1.f, kShakeReturnPerStep * kShakeStepsPerSecond * Time::deltaTime);
        swayX_ -= swayX_ * give;
        swayY_ -= swayY_ * give;
    }

    rotationXtemp += (swayX_ - swayBeforeX) + mouseDirection.x * sensitivityX * sensitivityXMult;
    rotationYtemp += (swayY_ - swayBeforeY) + mouseDirection.y * sensitivityY * sensitivityYMult;
    // The look input counts once; an input layer that stops feeding it stops the turn.
    mouseDirection = Vector2{0.f};

    // The view lags the input and freezes with the world in slow motion.
    rotationX += (rotationXtemp - rotationX) / delayMouse * Time::timeScale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * Time::timeScale;

    if (rotationX >= 360.f || rotationX <= -360.f) rotationX = rotationXtemp = 0.f;

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const Quaternion yaw = AngleAxis(rotationX, Vec::up);
    const Quaternion pitch = AngleAxis(rotationY + stunY, Vec::left);
    Turning()->SetLocalRotation(originalRotation * yaw * pitch);

    const bool holding = Noise && breathHolderValtarget < 0.5f;
    breathHeld_ = holding ? breathHeld_ + Time::deltaTime : 0.f;
    const float breath = holding && breathSpent() ? 1.f : breathHolderValtarget;
    breathHolderVal += (breath - breathHolderVal) / 10.f;

    if (FPSCamera) {
        const Vector3 now = FPSCamera->transform()->eulerAngles();
        // Each angle the short way round, so crossing 0/360 reads as a small turn.
        rotationDif = {Mathf::DeltaAngle(lastRotation.x, now.x), Mathf::DeltaAngle(lastRotation.y, now.y),
                       Mathf::DeltaAngle(lastRotation.z, now.z)};
        lastRotation = now;
    }
}

void FPSController::FixedUpdate() {
    if (!FPSCamera) return;
    const float speed = glm::length(MotorVelocity());
    float a = 1.f, f = 0.f;
    // The bands start at speeds above 6 and above 2. Below that f stays 0, which stops the swing
    // and leaves a steady 0.3 upward offset.
    if (speed * 0.5f > 3.f) {
        a = 2.f;
        f = 1.8f;
    } else if (speed * 0.5f > 1.f) {
        f = 1.f;
    }
    const float blend = 3.f * Time::deltaTime;
    // A rotation offset set from outside fades out here; a 0.02 s step removes 6 percent of it.
    localCameraRotationOffset = Lerp(localCameraRotationOffset, Vec::zero, blend);

    const float t = static_cast<float>(Time::time);
    Transform* cam = FPSCamera->transform();
    const Vector3 target = localCameraPositionTemp + Vector3{a * std::sin(f * t * 5.f) * 0.2f,
                                                             a * std::cos(f * t * 10.f) * 0.3f, 0.f};
    // Easing towards the bob point, rather than jumping to it, smooths the change between bands.
    cam->SetLocalPosition(Lerp(cam->localPosition(), target, blend));
    const Quaternion rest = Euler(EulerAngles(localCameraRotationTemp) + localCameraRotationOffset);
    cam->SetLocalRotation(Slerp(cam->localRotation(), rest, blend));
}

// Keeps the raw input in direction and gives the motor a shaped copy. A length of 0.5 drives at
// 0.25, and a diagonal of 1.41 is cut to 1; zero input skips the division.
void FPSController::Move(Vector3 directionVector) {
    direction = directionVector;
    Vector3 v = directionVector;
    const float length = glm::length(v);
    if (length > 0.f) {
        // Small inputs move slowly, full inputs at full speed.
        const float l = std::min(1.f, length);
        v = v / length * (l * l);
    }
    // Only the yaw is used, so looking up or down does not tilt the movement.
    const Quaternion heading = Euler(0.f, Turning()->eulerAngles().y, 0.f);
    if (motor) motor->inputMoveDirection = heading * v;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

// Update pulls the multiplier back towards 1, so a lasting sprint has to call this again each
// frame.
void FPSController::Boost(float mult) {
    if (motor) motor->boostMults = mult;
}

Vector3 FPSController::MotorVelocity() const { return motor ? motor->velocity : Vector3{0.f}; }

void FPSController::HideGun(bool visible) {
    if (!GunView) return;
    if (auto* animator = GunView->GetComponent<Animator>()) animator->SetBool("zoom", !visible);
    if (visible) {
        // Lowering the scope before the rifle camera was put away keeps the rifle in view.
        CancelInvoke("gunViewZoom");
        GunView->SetEnabled(true);
        // The ring goes with the scope, however it came down (the right button, a reload).
        if (Gun* gun = Gun::instance.get()) ShowOverlay(gun->crossHairOwnUse.get(), false);
    } else if (GunView->enabled() && !IsInvoking("gunViewZoom")) {
        // The rifle camera stays on for 0.3 s after the zoom flag is set; the IsInvoking test
        // keeps repeated calls from queuing a second switch-off.
        Invoke("gunViewZoom", 0.3f);
    }
}

void FPSController::gunViewZoom() {
    if (GunView) GunView->SetEnabled(false);
    // The scope overlay belongs to the live rifle: shown while it zooms.
    if (Gun* gun = Gun::instance.get()) ShowOverlay(gun->crossHairOwnUse.get(), gun->Zooming);
}

}  // namespace game
