/*
 * Gathers the registration functions of the engine and of each game module behind one call. The
 * preference key rules are declared first, then the engine's types, then the game's, module by
 * module from levels to menus.
 */
#include "GameTypes.h"

#include "animals/AnimalTypes.h"
#include "damage/DamageTypes.h"
#include "effects/EffectsTypes.h"
#include "hud/HudTypes.h"
#include "hud/HudWidgetTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "platform/app/EngineTypes.h"
#include "services/ServiceTypes.h"
#include "state/Keys.h"
#include "weapon/WeaponTypes.h"

namespace game {

void RegisterGameTypes() {
    PrefKeys::DeclareRules();
    platform::RegisterEngineTypes();
    RegisterLevelTypes();
    RegisterWeaponTypes();
    RegisterDamageTypes();
    RegisterAnimalTypes();
    RegisterEffectsTypes();
    RegisterHudWidgetTypes();
    RegisterServiceTypes();
    RegisterHudTypes();
    RegisterMenuTypes();
}

}  // namespace game
