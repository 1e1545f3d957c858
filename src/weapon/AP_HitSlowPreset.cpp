/*
 * Saves the main view for the strike: Shoot drops what an earlier shot left set, FirstDetected
 * places the camera behind the bullet, and TargetHited places it by the target at 2% of normal
 * speed. TargetDetected is not overridden, so that event gets just the AS_ActionPreset handling.
 */
#include "weapon/AP_HitSlowPreset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void AP_HitSlowPreset::Shoot(platform::GameObject* bullet) {
    AS_ActionCamera* c = ActionCam.get();
    if (!c || !bullet) return;
    c->ObjectFollowing = nullptr;
    c->ObjectLookAt = nullptr;
    c->InAction = false;
    c->Follow = false;
    c->SetPosition(bullet->transform()->position(), false);
}

void AP_HitSlowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction) {
        c->Follow = true;
        c->SetPosition(Behind(*bullet.transform(), 2.f, ZoomMulti), false);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        c->ActionBullet(3.f);
        c->ObjectLookAt = nullptr;
        c->SlowmotionNow(0.02f, 1.f);
        c->Follow = true;
        c->lookAtPosition = point;
        const platform::Transform* t = target.transform();
        // The offset uses the target's own axes: with ZoomMulti 1, right +x and forward +z, a
        // strike at (0, 1, 0) puts the camera at (1, 1, -2); ZoomMulti 2 gives (2, 1, -4).
        c->cameraPosition = point + t->right() * ZoomMulti - t->forward() * (2.f * ZoomMulti);
        c->LengthMult = 0.5f;
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
