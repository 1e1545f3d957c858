/*
 * Supplies the default preset steps, which note on the shared action camera how far the bullet has
 * got: Detected on a sighting, HitTarget on a strike. Derived presets make their own camera moves
 * and then call these. A bullet that ends without a recorded strike resets the camera.
 */
#include "weapon/AS_ActionPreset.h"

#include "platform/core/Engine.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/bulletDetector.h"

namespace game {

using platform::Vector3;

void AS_ActionPreset::Reflect(platform::TypeBuilder<AS_ActionPreset>& t) {
    t.field("ActionCam", &AS_ActionPreset::ActionCam)
        .field("cam", &AS_ActionPreset::cam)
        .method("Initialize", &AS_ActionPreset::Initialize);
}

void AS_ActionPreset::Initialize() {
    ActionCam = platform::FindObjectOfType<AS_ActionCamera>();
    cam = platform::FindObjectOfType<bulletDetector>();
}

void AS_ActionPreset::Shoot(platform::GameObject*) {}

// The steps below write on the action camera; they need it as well as the detector.
void AS_ActionPreset::FirstDetected(AS_Bullet&, AS_BulletHiter& target, Vector3) {
    if (!cam || !ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

void AS_ActionPreset::TargetDetected(AS_Bullet&, AS_BulletHiter& target, Vector3) {
    if (!cam || !ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

void AS_ActionPreset::TargetHited(AS_Bullet&, AS_BulletHiter&, Vector3 point) {
    if (!cam || !ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->PositionHit = point;
}

void AS_ActionPreset::OnBulletDestroy() {
    // After a strike the action runs out on its own time; only a bullet without one cuts it short.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->timeScaleTarget = 1.f;
    // Lets Update move the scale even beside another time system.
    ActionCam->timeSetByASK = true;
}

}  // namespace game
