/*
 * Registers the navigation components by name with Behaviour as their base, after the core types,
 * so scene files can refer to them.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavObstacle.h"

namespace platform {

void RegisterNavTypes() {
    RegisterCoreTypes();
    RegisterType<NavMeshAgent, Behaviour>("NavMeshAgent");
    RegisterType<NavMeshSurface, Behaviour>("NavMeshSurface");
    RegisterType<NavObstacle, Behaviour>("NavObstacle");
}

}  // namespace platform
