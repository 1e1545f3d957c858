/*
 * Runs a turntable view and a close-up view, with rotate choosing between them. In each frame
 * Update reads the drag and turns the gun, then LateUpdate either adds the drag's extra turn or
 * moves the camera towards targetPos and targetLook. CloseUp moves those two shared targets onto a
 * part's markers and stops the turning; Back restarts it and tweens the camera to the overview.
 */
#include "menus/CameraLookSc.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/AxisBinding.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"

namespace game {

void CameraLookSc::Reflect(platform::TypeBuilder<CameraLookSc>& t) {
    using C = CameraLookSc;
    t.field("backBut", &C::backBut)
        .field("body", &C::body)
        .field("mag", &C::mag)
        .field("scope", &C::scope)
        .field("muzzle", &C::muzzle)
        .field("backbuLook", &C::backbuLook)
        .field("bodyLook", &C::bodyLook)
        .field("magLook", &C::magLook)
        .field("scopeLook", &C::scopeLook)
        .field("muzzleLook", &C::muzzleLook)
        .field("allPos", &C::allPos)
        .field("allLook", &C::allLook)
        .field("targetPos", &C::targetPos)
        .field("targetLook", &C::targetLook)
        .field("gun", &C::gun)
        .method("ButtFun", &C::ButtFun)
        .method("bodyFun", &C::bodyFun)
        .method("MagFun", &C::MagFun)
        .method("scopeFun", &C::scopeFun)
        .method("MuzzleFun", &C::MuzzleFun)
        .method("Back", &C::Back);
}

void CameraLookSc::Start() {
    speed = 1.f;
    rotate = true;
}

// Gives the frame's horizontal movement in pixels times kSwipePerPixel, or 0 when nothing is
// dragged. Touch takes priority over the mouse. Whether a drag counts is decided once, at the
// press: one that begins over the UI stays ignored until the next press, even if it slides off.
float CameraLookSc::Drag() {
    using platform::Input;
    if (Input::touchCount() > 0) {
        const auto& touch = Input::GetTouch(0);
        if (touch.phase == platform::TouchPhase::Began)
            dragging_ = !platform::UiEventSystem::IsPointerOverUi(touch.position);
        const bool held = touch.phase == platform::TouchPhase::Moved || touch.phase == platform::TouchPhase::Stationary;
        return dragging_ && held ? touch.deltaPosition.x * kSwipePerPixel : 0.f;
    }
    const platform::Vector3 m3 = Input::mousePosition();
    const platform::Vector2 m{m3.x, m3.y};
    if (Input::GetMouseButtonDown(0)) {
        dragging_ = !platform::UiEventSystem::IsPointerOverUi(m);
        // Touch frames return before lastMouse_ is updated, so it is reset at the press; the first
        // swipe then measures 0 instead of a jump from an old position.
        lastMouse_ = m;
    }
    if (!Input::GetMouseButton(0)) dragging_ = false;
    const float swipe = dragging_ ? (m.x - lastMouse_.x) * kSwipePerPixel : 0.f;
    lastMouse_ = m;
    return swipe;
}

void CameraLookSc::Update() {
    // A drag of 0.9 becomes 0 and so neither changes the direction nor adds a turn in LateUpdate,
    // while -1.7 becomes -1.
    horizontalValue = static_cast<int>(Drag());  // truncates toward zero
    // Speed holds only a sign. A value of 0 matches neither test, so the gun keeps turning the way
    // it was last dragged.
    if (horizontalValue > 0) speed = 1.f;
    if (horizontalValue < 0) speed = -1.f;
    if (rotate)
        if (auto* g = gun.get())
            g->transform()->Rotate(platform::Vec::down * speed, kTurnDegreesPerSecond * platform::Time::deltaTime,
                                   platform::Space::World);
}

void CameraLookSc::LateUpdate() {
    if (rotate) {
        // This comes on top of the turn made in Update, and goes the same way because speed took
        // its sign from the same value.
        if (auto* g = gun.get(); g && horizontalValue != 0)
            g->transform()->Rotate(platform::Vec::down * static_cast<float>(horizontalValue),
                                   kTurnDegreesPerSecond * platform::Time::deltaTime, platform::Space::World);
        return;
    }
    auto* pos = targetPos.get();
    auto* look = targetLook.get();
    platform::Transform* cam = transform();
    // Covers a share of the remaining gap per frame, so the camera slows as it nears the target: a
    // frame of 0.02 s closes 4% of it.
    if (pos) cam->SetPosition(platform::Lerp(cam->position(), pos->transform()->position(), 2.f * platform::Time::deltaTime));
    if (look) {
        // One look tween at a time: each frame's replaces the last.
        look_.Cancel();
        look_ = platform::Tween::LookAt(*cam, look->transform()->position(), kFlySeconds);
    }
}

// Copies marker positions into the shared targets, so the markers themselves stay put. If a
// reference is empty, that target keeps its previous place.
void CameraLookSc::CloseUp(const Point& pos, const Point& look) {
    rotate = false;
    if (auto* t = targetPos.get(); t && pos.get()) t->transform()->SetPosition(pos->transform()->position());
    if (auto* t = targetLook.get(); t && look.get()) t->transform()->SetPosition(look->transform()->position());
}

void CameraLookSc::Back() {
    rotate = true;
    // A look tween still running from the close-up would compete with the rotation started below.
    // Setting rotate likewise stops LateUpdate from pulling the camera back to the part.
    look_.Cancel();
    platform::Tween::MoveTo(*transform(), kOverviewPosition, kFlySeconds);
    platform::Tween::RotateTo(*transform(), platform::IdentityRotation(), kFlySeconds);
}

}  // namespace game
