/*
 * Fills the type registry for the weapon scene: engine types, then the view types, then the
 * bullet, camera, probe and rifle components. Each registration gives a name string and a base
 * class, and a component derived from another one listed here comes after it. Keep that order when
 * adding a type.
 */
#include "weapon/WeaponTypes.h"

#include "platform/app/EngineTypes.h"
#include "platform/core/Reflect.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/ActionCameraTypes.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/SmoothFollow.h"
#include "weapon/TimeManager.h"
#include "weapon/bulletDetector.h"
#include "weapon/bulletRayHit.h"
#include "weapon/bulletRayHit1.h"
#include "weapon/bulletRayHit2.h"
#include "weapon/bulletRotate.h"
#include "weapon/camRAy.h"
#include "weapon/camoff.h"
#include "weapon/fireOn.h"
#include "weapon/follow.h"
#include "weapon/ViewTypes.h"

namespace game {

void RegisterWeaponTypes() {
    using platform::Behaviour;
    using platform::RegisterType;
    platform::RegisterEngineTypes();
    RegisterViewTypes();  // the rig's first-person view lives beside the rifle
    RegisterType<AS_BulletHiter, Behaviour>("AS_BulletHiter");
    RegisterType<AS_ActionPreset, Behaviour>("AS_ActionPreset");
    RegisterActionCameraTypes();
    // follow and camRAy name AS_ActionPreset as their base, which is registered above.
    RegisterType<follow, AS_ActionPreset>("follow");
    RegisterType<camRAy, AS_ActionPreset>("camRAy");
    RegisterType<AS_Bullet, Behaviour>("AS_Bullet");
    RegisterType<bulletRayHit, Behaviour>("bulletRayHit");
    RegisterType<bulletRayHit1, Behaviour>("bulletRayHit1");
    RegisterType<bulletRayHit2, Behaviour>("bulletRayHit2");
    RegisterType<bulletRotate, Behaviour>("bulletRotate");
    RegisterType<fireOn, Behaviour>("fireOn");
    RegisterType<TimeManager, Behaviour>("TimeManager");
    RegisterType<bulletDetector, Behaviour>("bulletDetector");
    RegisterType<SmoothFollow, Behaviour>("SmoothFollow");
    RegisterType<camoff, Behaviour>("camoff");
    // Gun derives from the probe bulletRayHit, not straight from Behaviour, so it stands after
    // that registration.
    RegisterType<Gun, bulletRayHit>("Gun");
    RegisterType<GunHanddle, Behaviour>("GunHanddle");
}

}  // namespace game
