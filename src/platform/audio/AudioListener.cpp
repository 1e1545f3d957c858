/*
 * Registers the component with the audio system while it is enabled and hands its pose to the
 * backend, at once on enabling and then each LateUpdate if it is still the listener being heard.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"

namespace platform {

void AudioListener::OnEnable() {
    AudioSystem& sys = AudioSystem::Get();
    sys.Add(*this);
    registered_ = true;
    sys.backend().SetListener(transform()->position(), transform()->rotation());
}

void AudioListener::OnDisable() {
    if (registered_) AudioSystem::Get().Remove(*this);
    registered_ = false;
}

void AudioListener::LateUpdate() {
    AudioSystem& sys = AudioSystem::Get();
    if (sys.IsHeard(*this)) sys.backend().SetListener(transform()->position(), transform()->rotation());
}

AudioListener::~AudioListener() {
    OnDisable();
}

}  // namespace platform
