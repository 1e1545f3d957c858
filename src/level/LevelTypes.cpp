/*
 * Enters the level components in the platform's type registry, each under a string name and with
 * Behaviour as its base. The core, render and UI types go in first because fields of these
 * components refer to them.
 */
#include "level/LevelTypes.h"

#include "level/ExplosiveBarrel.h"
#include "level/LevelObjects.h"
#include "level/MissionController.h"
#include "level/ObjectiveHandler.h"
#include "level/ThermalButton.h"
#include "level/WeatherAnchor.h"
#include "level/brenk_Game_Controller.h"
#include "level/Timer.h"
#include "level/brenk_LevelsContoller.h"
#include "level/brenk_Level_Managerss.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterLevelTypes() {
    platform::RegisterCoreTypes();
    platform::RegisterRenderTypes();  // material fields need the material loader
    platform::RegisterUiTypes();      // the clock label, the gauge and the button
    using platform::Behaviour;
    // The string is separate from the class name: renaming a class in code leaves its registered
    // name unchanged until the string is edited too, so data that uses the old name depends on it
    // staying as it is.
    platform::RegisterType<Timer, Behaviour>("Timer");
    platform::RegisterType<brenk_Level_Managerss, Behaviour>("brenk_Level_Managerss");
    platform::RegisterType<MissionController, Behaviour>("MissionController");
    platform::RegisterType<brenk_LevelsContoller, Behaviour>("brenk_LevelsContoller");
    platform::RegisterType<ThermalButton, Behaviour>("ThermalButton");
    platform::RegisterType<ObjectiveHandler, Behaviour>("ObjectiveHandler");
    platform::RegisterType<brenk_Game_Controller, Behaviour>("brenk_Game_Controller");
    platform::RegisterType<WeatherAnchor, Behaviour>("WeatherAnchor");
    platform::RegisterType<ExplosiveBarrel, Behaviour>("ExplosiveBarrel");
    platform::RegisterType<LevelObjects, Behaviour>("LevelObjects");
}

}  // namespace game
