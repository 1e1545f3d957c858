/*
 * Fires bullets from the muzzle at the target one at a time, taking the action camera's presets in
 * turn. The next shot waits until bullet and camera have been quiet for interval seconds of real
 * time.
 */
#include "weapon/PresetRange.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

void PresetRange::Update() {
    AS_ActionCamera* cam = actionCamera.get();
    if (!cam || !bulletTemplate || !muzzle || !target || cam->ActionPresets.empty()) return;
    const double now = Time::realtimeSinceStartup;
    if (live_ || cam->InAction || cam->filming() || cam->timeSetByASK) {
        calmSince_ = -1.0;
        return;
    }
    // A negative value means no quiet spell is being timed.
    if (calmSince_ < 0.0) calmSince_ = now;
    if (now - calmSince_ < interval) return;
    calmSince_ = -1.0;

    cam->RandomIndex = false;
    cam->PresetIndex = shots_ % static_cast<int>(cam->ActionPresets.size());
    const Vector3 from = muzzle->transform()->position();
    GameObject* b = Instantiate(bulletTemplate.get(), from, LookRotation(target->transform()->position() - from));
    b->SetActive(true);
    live_ = b;
    ++shots_;
}

}  // namespace game
