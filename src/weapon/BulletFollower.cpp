/*
 * Steers the action camera through the stages of one shot. Shoot points it at the new bullet, the
 * two detection steps share Approach but differ in what they look at and in their values, and the
 * strike turns it to the hit point. Without a camera the steps only pass the event on to the base
 * preset.
 */
#include "weapon/BulletFollower.h"

#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void BulletFollower::Shoot(platform::GameObject* bullet) {
    AS_ActionCamera* c = ActionCam.get();
    if (!c || !bullet) return;
    // Cleared for each new bullet, because FirstDetected starts its approach only while InAction
    // is false.
    c->InAction = false;
    c->ObjectLookAt = bullet;
    c->SetPosition(bullet->transform()->position(), false);
}

// ActionCam is dereferenced here, so callers must test it first, as both detection steps do.
void BulletFollower::Approach(AS_Bullet& bullet, platform::GameObject* look, float duration, Vector3 offset) {
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = look;
    c.Follow = true;
    c.ActionBullet(duration);
    c.Slowmotion(0.015f, 10.f);
    c.LengthMult = 0.2f;
    c.SetPosition(Behind(*bullet.transform(), 1.f, ZoomMulti), c.Detected);
    c.CameraOffset = offset;
}

void BulletFollower::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction)
        Approach(bullet, bullet.gameObject(), values.firstDuration, values.firstOffset);
    // The base step runs even when the approach was skipped.
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->HitTarget)
        Approach(bullet, target.gameObject(), values.targetDuration, values.targetOffset);
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void BulletFollower::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        c->ActionBullet(2.f);
        // The look object is dropped so that the struck point set below takes its place.
        c->ObjectLookAt = nullptr;
        c->SlowmotionNow(values.hitTimeScale, 1.6f);
        c->Follow = true;
        c->lookAtPosition = point;
        c->SetPositionDistance(point, true);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
