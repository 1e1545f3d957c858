/*
 * Steers the action camera through the events of a shot: Shoot points it at the bullet,
 * FirstDetected trails the bullet, TargetDetected turns the view to the target, and TargetHited
 * looks at the strike point. Shoot clears InAction, and FirstDetected changes the camera only
 * while that flag is clear. The three later handlers pass on to AS_ActionPreset whether or not
 * there is a camera.
 */
#include "weapon/AP_BulletFollowPreset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void AP_BulletFollowPreset::Shoot(platform::GameObject* bullet) {
    AS_ActionCamera* c = ActionCam.get();
    if (!c || !bullet) return;
    c->InAction = false;
    c->ObjectLookAt = bullet;
    c->SetPosition(bullet->transform()->position(), false);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction) {
        c->ObjectLookAt = bullet.gameObject();
        c->Follow = true;
        c->ActionBullet(10.f);
        // The first number is the time scale: 0.015 runs the game at 1.5% of normal speed.
        c->SlowmotionNow(0.015f, 3.f);
        c->LengthMult = 0.1f;
        c->SetPosition(Behind(*bullet.transform(), 1.f, ZoomMulti), c->Detected);
        c->CameraOffset = {-1.f, 0.f, 0.f};
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->HitTarget) {
        c->Follow = true;
        c->ObjectLookAt = target.gameObject();
        c->ActionBullet(10.f);
        c->Slowmotion(0.015f, 10.f);
        c->LengthMult = 0.1f;
        c->SetPosition(Behind(*bullet.transform(), 1.f, ZoomMulti), c->Detected);
        c->CameraOffset = {-1.f, 0.f, 0.f};
    }
    // Comes last, so the test above reads HitTarget before the base handler runs.
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        c->ActionBullet(0.1f);
        // The view changes from an object to a fixed place: ObjectLookAt is cleared and
        // lookAtPosition takes the strike point.
        c->ObjectLookAt = nullptr;
        c->SlowmotionNow(0.15f, 2.5f);
        c->Follow = true;
        c->lookAtPosition = point;
        c->SetPositionDistance(point, true);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
