/*
 * Enters the action camera, its presets and their helper components in the type registry, pairing
 * each class with its base and a text name.
 */
#include "weapon/ActionCameraTypes.h"

#include "platform/core/Reflect.h"
#include "weapon/AP_BulletFollowPreset.h"
#include "weapon/AP_BulletFollowPreset1.h"
#include "weapon/AP_FastHit.h"
#include "weapon/AP_FollowRotate.h"
#include "weapon/AP_HitSlowPreset.h"
#include "weapon/AP_KillCam.h"
#include "weapon/AP_SlowHitPreset.h"
#include "weapon/AP_Slowmotion.h"
#include "weapon/AS_ActionCamera.h"
#include "weapon/BulletFollower.h"
#include "weapon/CameraFollowRotate.h"
#include "weapon/PresetRange.h"

namespace game {

void RegisterActionCameraTypes() {
    using platform::Behaviour;
    using platform::RegisterType;
    // The text is the registered name, so renaming a class alone leaves the name it is registered
    // under unchanged.
    RegisterType<AS_ActionCamera, Behaviour>("AS_ActionCamera");
    // Registered ahead of AP_BulletFollowPreset1, which names it as its base; the other presets
    // sit directly on AS_ActionPreset.
    RegisterType<BulletFollower, AS_ActionPreset>("BulletFollower");
    RegisterType<AP_BulletFollowPreset1, BulletFollower>("AP_BulletFollowPreset1");
    RegisterType<AP_BulletFollowPreset, AS_ActionPreset>("AP_BulletFollowPreset");
    RegisterType<AP_FastHit, AS_ActionPreset>("AP_FastHit");
    RegisterType<AP_HitSlowPreset, AS_ActionPreset>("AP_HitSlowPreset");
    RegisterType<AP_SlowHitPreset, AS_ActionPreset>("AP_SlowHitPreset");
    RegisterType<AP_Slowmotion, AS_ActionPreset>("AP_Slowmotion");
    RegisterType<AP_KillCam, AS_ActionPreset>("AP_KillCam");
    RegisterType<AP_FollowRotate, AS_ActionPreset>("AP_FollowRotate");
    // This and PresetRange are registered as plain behaviours, not as presets.
    RegisterType<CameraFollowRotate, Behaviour>("CameraFollowRotate");
    RegisterType<PresetRange, Behaviour>("PresetRange");
}

}  // namespace game
