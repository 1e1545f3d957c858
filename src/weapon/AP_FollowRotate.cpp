/*
 * Films a shot by moving a follower component from the bullet to the struck animal and copying its
 * pose into the action camera. Shoot clears the action flag, FirstDetected starts the ride,
 * TargetHited moves it to the animal, and Update keeps the pose current until filming ends.
 * Missing camera or follower references simply skip the ride.
 */
#include "weapon/AP_FollowRotate.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"

namespace game {

using platform::Vector3;

void AP_FollowRotate::Ride(platform::GameObject& target, Vector3 metres) {
    CameraFollowRotate* f = Follower.get();
    if (!f) return;
    const Vector3 scale = target.transform()->lossyScale();
    // Keeps the divisor above zero for a flattened object and drops the sign of a mirrored one.
    auto safe = [](float s) { return std::max(std::abs(s), 1e-4f); };
    f->offsetPositionSpace = OffsetSpace::Local;
    // Takes the object's scale out of the offset: 3 metres beside an animal scaled by 2 becomes
    // 1.5 local units.
    f->offsetPosition = Vector3(metres.x / safe(scale.x), metres.y / safe(scale.y), metres.z / safe(scale.z));
    f->lookAt = true;
    f->target = &target;
    f->SetEnabled(true);
    // Refresh comes before Hold, which reads the follower's position.
    f->Refresh();
    Hold();
}

void AP_FollowRotate::Hold() {
    // The action camera's own steps move it toward its wanted pose: that is where the follower put it.
    AS_ActionCamera* c = ActionCam.get();
    CameraFollowRotate* f = Follower.get();
    if (!c || !f || !f->target) return;
    c->cameraPosition = f->transform()->position();
    c->lookAtPosition = f->target->transform()->position();
}

void AP_FollowRotate::Shoot(platform::GameObject*) {
    if (AS_ActionCamera* c = ActionCam.get()) c->InAction = false;
}

void AP_FollowRotate::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    // An action already running is left alone; the base class is still told of the sighting.
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction && Follower) {
        c->Follow = false;
        c->ObjectLookAt = nullptr;
        c->ActionBullet(10.f);
        c->Slowmotion(SlowScale, 10.f);
        Ride(*bullet.gameObject(), BulletOffset);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FollowRotate::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    AS_ActionCamera* c = ActionCam.get();
    // Prefers the root object over the part that was hit.
    platform::GameObject* animal = target.RootObject ? target.RootObject.get() : target.gameObject();
    if (c && Follower && c->filming() && animal) {
        // The bullet is about to go: the camera stays with what it struck.
        c->ActionBullet(HitSeconds);
        c->SlowmotionNow(0.3f, HitSeconds);
        Ride(*animal, AnimalOffset);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_FollowRotate::Update() {
    // Off with the action: without a target the follower would only complain.
    CameraFollowRotate* f = Follower.get();
    const AS_ActionCamera* c = ActionCam.get();
    // Also ends the ride when the followed object is gone.
    if (f && f->enabled() && (!f->target || !c || !c->filming())) {
        f->SetEnabled(false);
        f->target = nullptr;
    }
    // Repeated each update because the followed object keeps moving.
    if (f && f->enabled()) Hold();
}

}  // namespace game
