/*
 * Gives a shot a short slow-down and a look at the target. Shoot only places the camera at the
 * bullet, FirstDetected slows time, TargetDetected turns to the target and asks for a slower
 * scale, and TargetHited lets go of the objects. The three handlers after Shoot end in the
 * AS_ActionPreset ones, with or without a camera.
 */
#include "weapon/AP_FastHit.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/PresetSteps.h"

namespace game {

using platform::Vector3;

void AP_FastHit::Shoot(platform::GameObject* bullet) {
    if (AS_ActionCamera* c = ActionCam.get(); c && bullet) c->SetPosition(bullet->transform()->position(), false);
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get(); c && !c->InAction) c->Slowmotion(0.5f, 0.3f);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        c->ObjectLookAt = target.gameObject();
        c->Follow = false;
        c->Slowmotion(0.2f, 0.2f);
        c->SetPositionDistance(target.transform()->position(), false);
        c->ActionBullet(2.f);
        spdlog::info(">>>{}", c->ObjectLookAt ? c->ObjectLookAt->name() : std::string());
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (AS_ActionCamera* c = ActionCam.get()) {
        // The camera moves to the target here only while Detected is unset; otherwise it keeps its
        // place.
        if (!c->Detected) c->SetPositionDistance(target.transform()->position(), false);
        c->ObjectFollowing = nullptr;
        c->Follow = false;
        c->ObjectLookAt = nullptr;
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
