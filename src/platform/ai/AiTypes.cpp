/*
 * Registers the nav and animation types before AnimalAI, because RegisterAnimTypes makes sure the
 * Behaviour base is already known.
 */
#include "platform/ai/AiTypes.h"

#include "platform/ai/AnimalAI.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/Reflect.h"
#include "platform/nav/NavTypes.h"

namespace platform {

void RegisterAiTypes() {
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterType<AnimalAI, Behaviour>("AnimalAI");
}

}  // namespace platform
