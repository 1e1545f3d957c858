/*
 * Ties the first-person controller and its two input components to their type names, each with
 * Behaviour as its base.
 */
#include "weapon/ViewTypes.h"

#include "platform/app/EngineTypes.h"
#include "platform/core/Reflect.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/FPSInputControllerMobile.h"

namespace game {

void RegisterViewTypes() {
    using platform::Behaviour;
    using platform::RegisterType;
    // Runs first so that the engine's types are registered before these are added.
    platform::RegisterEngineTypes();
    RegisterType<FPSController, Behaviour>("FPSController");
    RegisterType<FPSInputController, Behaviour>("FPSInputController");
    RegisterType<FPSInputControllerMobile, Behaviour>("FPSInputControllerMobile");
}

}  // namespace game
