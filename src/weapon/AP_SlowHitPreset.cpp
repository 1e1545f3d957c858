/*
 * Takes one shot from a mild slowdown on the first sighting, through a near freeze that claims the
 * view as the bullet closes in, to a short hold on the strike. Each step moves the action camera
 * first and calls the base step last, because the base sets Detected and HitTarget, which are read
 * here as they stood before the event.
 */
#include "weapon/AP_SlowHitPreset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void AP_SlowHitPreset::Shoot(platform::GameObject* bullet) {
    if (AS_ActionCamera* c = ActionCam.get(); c && bullet) c->SetPosition(bullet->transform()->position(), false);
}

void AP_SlowHitPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction) {
        c->Slowmotion(0.1f, 0.5f);
        c->Follow = true;
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->HitTarget) {
        c->ObjectLookAt = bullet.gameObject();
        c->Follow = true;
        // Counted in real seconds: 3 of them at 0.02 cover only 0.06 seconds of flight.
        c->SlowmotionNow(0.02f, 3.f);
        c->SetPosition(point + target.transform()->right() * c->Length, false);
        c->ActionBullet(10.f);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        // A sighted target already has its viewpoint; an unannounced strike must set up slow
        // motion and position itself.
        if (c->Detected) {
            c->ObjectLookAt = nullptr;
            c->ActionBullet(3.f);
            c->Follow = false;
        } else {
            c->ActionBullet(2.f);
            c->ObjectLookAt = nullptr;
            c->SlowmotionNow(0.1f, 1.6f);
            c->Follow = false;
            c->lookAtPosition = point;
            c->SetPositionDistance(point, true);
        }
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
