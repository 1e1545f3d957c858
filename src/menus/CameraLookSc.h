#pragma once
// The gun shop's camera: turns the displayed rifle slowly (a drag with the mouse or a finger,
// read as "Mouse X", turns it further and sets the direction) and flies to close-ups of its parts
// and back.
#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace game {

class CameraLookSc : public platform::Behaviour {
public:
    static constexpr float kTurnDegreesPerSecond = 10.f;
    static constexpr float kFlySeconds = 2.f;
    static constexpr platform::Vector3 kOverviewPosition{0.f, 0.f, -2.f};

    // Marker objects: their transforms are the camera positions and look points.
    using Point = platform::Ref<platform::GameObject>;
    Point backBut, body, mag, scope, muzzle;
    Point backbuLook, bodyLook, magLook, scopeLook, muzzleLook;
    Point allPos, allLook;
    Point targetPos, targetLook;
    platform::Ref<platform::GameObject> gun;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void ButtFun() { CloseUp(backBut, backbuLook); }
    void bodyFun() { CloseUp(body, bodyLook); }
    void MagFun() { CloseUp(mag, magLook); }
    void scopeFun() { CloseUp(scope, scopeLook); }
    void MuzzleFun() { CloseUp(muzzle, muzzleLook); }
    void Back();

    bool turning() const { return rotate; }
    float direction() const { return speed; }

    static void Reflect(platform::TypeBuilder<CameraLookSc>& t);

private:
    void CloseUp(const Point& pos, const Point& look);
    // This frame's horizontal drag: "Mouse X" while the mouse button or a finger is down on the
    // turntable (not on a button).
    float Drag();

    bool rotate = true;
    int horizontalValue = 0;
    float speed = 1.f;
    bool dragging_ = false;
    platform::TweenHandle look_;
};

}  // namespace game
