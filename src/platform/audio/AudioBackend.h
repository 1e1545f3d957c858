#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"

namespace platform {

// Handles handed out by a backend; 0 is never valid. Calls with an unknown handle do nothing.
using AudioClipId = uint32_t;
using AudioSourceId = uint32_t;

// Where sound goes. Positions are world space (left-handed, +Z forward).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Makes a clip playable. 0 when the clip cannot be used (logged with its name).
    virtual AudioClipId LoadClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual void UnloadClip(AudioClipId clip) = 0;

    virtual AudioSourceId CreateSource() = 0;
    virtual void DestroySource(AudioSourceId source) = 0;

    virtual void SetClip(AudioSourceId source, AudioClipId clip) = 0;
    // Restarts the source's own clip from the beginning.
    virtual void Play(AudioSourceId source) = 0;
    // Plays `clip` once over whatever the source is playing, at the source's pitch,
    // volume x volumeScale and position; one-shots overlap each other.
    virtual void PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1.0f) = 0;
    // Stops the source's clip and its one-shots.
    virtual void Stop(AudioSourceId source) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    virtual void SetPitch(AudioSourceId source, float pitch) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetPosition(AudioSourceId source, const glm::vec3& position) = 0;
    // Non-spatial sources play at the listener, unattenuated (interface sounds, music).
    virtual void SetSpatial(AudioSourceId source, bool spatial) = 0;
    // True while the clip or any one-shot of the source is sounding (paused counts as playing).
    virtual bool IsPlaying(AudioSourceId source) const = 0;

    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Pauses every source; resuming continues each where it was.
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool muted() const = 0;

    // Once per frame: frees the voices of finished one-shots.
    virtual void Update() {}
};

enum class AudioBackendKind { OpenAL, Null, Recording };

struct AudioBackendOptions {
    AudioBackendKind kind = AudioBackendKind::OpenAL;
    std::string device{};              // OpenAL device name; empty = the system default
    std::function<double()> clock{};   // seconds, for the recording backend
};

// Never fails: an OpenAL device that cannot be opened logs why and yields the null backend.
std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options = {});

}  // namespace platform
