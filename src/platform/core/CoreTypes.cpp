/*
 * Fills the type registry with the core component types; Component goes in first because Behaviour
 * looks it up as its base.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Reflect.h"

namespace platform {

void RegisterCoreTypes() {
    TypeRegistry::Get().Add("Component", typeid(Component));
    TypeRegistry::Get().Add("Behaviour", typeid(Behaviour)).base = TypeRegistry::Get().Find("Component");
    RegisterType<Transform, Component>("Transform");
}

}  // namespace platform
