#include "weapon/AP_KillCam.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/KeyValueStore.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/FPSController.h"
#include "weapon/Gun.h"
#include "weapon/follow.h"

namespace game {

using platform::Vector3;

// The key stores "off", so 1 disables the kill cam and any other value leaves it on.
bool AP_KillCam::Enabled() { return platform::KeyValueStore::Current().GetInt(kOffKey) != 1; }

void AP_KillCam::SetEnabled(bool on) { platform::KeyValueStore::Current().SetInt(kOffKey, on ? 0 : 1); }

void AP_KillCam::Shoot(platform::GameObject*) {
    pending_ = false;
    if (AS_ActionCamera* c = ActionCam.get()) c->InAction = false;
}

void AP_KillCam::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vector3 point) {
    if (ActionCam && follow::followChk && Enabled()) {
        pending_ = true;
        settledFrames_ = 0;
        point_ = point;
        // Copied now because Update acts only when the rifle no longer has a bullet to ask.
        direction_ = bullet.transform()->forward();
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AP_KillCam::Update() {
    if (!pending_) return;
    AS_ActionCamera* c = ActionCam.get();
    if (!c) {
        pending_ = false;
        return;
    }
    // The follow shot is over: no bullet, and the scope view is back (one more frame, so the
    // rifle has given back normal speed before the kill cam slows it again).
    const Gun* gun = Gun::instance.get();
    const FPSController* fps = FPSController::instance.get();
    const bool settled = (!gun || !gun->bullet) && (!fps || !fps->FPSCamera || fps->FPSCamera->enabled());
    settledFrames_ = settled ? settledFrames_ + 1 : 0;
    if (settledFrames_ < 2) return;
    pending_ = false;

    // Back along the bullet's own line (the scope saw the animal from there, so the view is clear),
    // turned a little aside.
    const Vector3 dir = platform::Magnitude(direction_) > 1e-4f ? platform::Normalized(direction_) : Vector3(0.f, 0.f, 1.f);
    const float a = SideAngle * platform::Mathf::Deg2Rad;
    const Vector3 side(dir.x * std::cos(a) - dir.z * std::sin(a), dir.y, dir.x * std::sin(a) + dir.z * std::cos(a));
    Vector3 at = point_ - side * Distance + Vector3(0.f, Height, 0.f);
    // Never inside a hill between the shooter and the animal.
    if (const platform::Terrain* land = platform::Terrain::activeTerrain)
        at.y = std::max(at.y, land->SampleHeight(at) + 1.f);
    c->ActionBullet(Duration);
    c->ObjectLookAt = nullptr;
    c->Follow = false;
    c->LengthMult = 0.f;
    c->lookAtPosition = point_;
    c->SetPosition(at, false);
    c->transform()->LookAt(point_);
    c->SlowmotionNow(TimeScale, SlowDuration);
}

}  // namespace game
