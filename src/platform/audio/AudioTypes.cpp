/*
 * Registers both audio components with the reflection system, each with Behaviour as its base,
 * after the core types.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"

namespace platform {

void RegisterAudioTypes() {
    RegisterCoreTypes();
    RegisterType<AudioSource, Behaviour>("AudioSource");
    RegisterType<AudioListener, Behaviour>("AudioListener");
}

}  // namespace platform
