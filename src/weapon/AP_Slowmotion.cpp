/*
 * The first zone seen ahead of a bullet starts slow motion and puts the action camera behind that
 * bullet, and the strike clears the camera again. FirstDetected acts only while InAction is off,
 * so Shoot switches it off for each new bullet.
 */
#include "weapon/AP_Slowmotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void AP_Slowmotion::Shoot(platform::GameObject*) {
    AS_ActionCamera* c = ActionCam.get();
    if (!c) return;
    c->ObjectFollowing = nullptr;
    c->ObjectLookAt = nullptr;
    c->InAction = false;
    c->Follow = false;
}

void AP_Slowmotion::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    // One look-ahead can report several zones in a row. ActionBullet sets InAction, so only the
    // first report places the camera, while the later ones still reach the base preset.
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction) {
        c->Follow = true;
        c->SetPosition(Behind(*bullet.transform(), 2.f, ZoomMulti), false);
        c->Slowmotion(0.1f, 1.f);
        // It films the flight: the strike (or the bullet's end) hands the view back.
        c->ObjectLookAt = bullet.gameObject();
        c->LengthMult = 0.2f;
        c->ActionBullet(kFlightSeconds);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) c->ClearTarget();
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
