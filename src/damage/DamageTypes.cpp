/*
 * Enters the damage components in the type registry by name, each with its base class. The weapon,
 * HUD and audio types are registered first, and within the list a base stands before the classes
 * derived from it.
 */
#include "damage/DamageTypes.h"

#include "damage/AS_SoundOnHit.h"
#include "damage/DamageCharacter.h"
#include "damage/DamageManager.h"
#include "damage/Hit_Body.h"
#include "damage/Hit_Brain.h"
#include "damage/Hit_Head.h"
#include "damage/Hit_Heart.h"
#include "damage/Hit_Lungs.h"
#include "damage/Hit_Normal.h"
#include "hud/HudTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflect.h"
#include "weapon/WeaponTypes.h"

namespace game {

void RegisterDamageTypes() {
    RegisterWeaponTypes();  // the zone base
    RegisterHudTypes();     // the score overlay the kills feed
    platform::RegisterAudioTypes();
    using platform::Behaviour;
    using platform::RegisterType;
    RegisterType<DamageManager, Behaviour>("DamageManager");
    RegisterType<DamageCharacter, Behaviour>("DamageCharacter");
    RegisterType<AS_SoundOnHit, Behaviour>("AS_SoundOnHit");
    // Must stay ahead of the five zones below that name it as their base. Hit_Normal deals no
    // damage, so it derives straight from AS_BulletHiter.
    RegisterType<DamageZone, AS_BulletHiter>("DamageZone");
    RegisterType<Hit_Head, DamageZone>("Hit_Head");
    RegisterType<Hit_Brain, DamageZone>("Hit_Brain");
    RegisterType<Hit_Heart, DamageZone>("Hit_Heart");
    RegisterType<Hit_Lungs, DamageZone>("Hit_Lungs");
    RegisterType<Hit_Body, DamageZone>("Hit_Body");
    RegisterType<Hit_Normal, AS_BulletHiter>("Hit_Normal");
}

}  // namespace game
