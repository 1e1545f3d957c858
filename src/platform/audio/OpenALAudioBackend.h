#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Sound through OpenAL Soft. One-shots borrow voices from a pool so that they overlap.
class OpenALAudioBackend final : public AudioBackend {
public:
    struct Impl;

    // Opens `device` (empty = the default). With `loopback` nothing reaches the speakers:
    // the mix is pulled by RenderLoopback(), for tests and offline capture.
    // Null with `error` set when OpenAL cannot be started.
    static std::unique_ptr<OpenALAudioBackend> Open(const std::string& device, std::string* error,
                                                    bool loopback = false);
    ~OpenALAudioBackend() override;

    // Mixes `frames` stereo float frames into `out` (2 x frames floats). Loopback devices only.
    bool RenderLoopback(float* out, int frames);
    std::string deviceName() const;

    const char* name() const override { return "openal"; }
    AudioClipId LoadClip(std::shared_ptr<const AudioClip> clip) override;
    void UnloadClip(AudioClipId clip) override;
    AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId source) override;
    void SetClip(AudioSourceId source, AudioClipId clip) override;
    void Play(AudioSourceId source) override;
    void PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale = 1.0f) override;
    void Stop(AudioSourceId source) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    void SetPitch(AudioSourceId source, float pitch) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetPosition(AudioSourceId source, const glm::vec3& position) override;
    void SetSpatial(AudioSourceId source, bool spatial) override;
    bool IsPlaying(AudioSourceId source) const override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void SetPaused(bool paused) override;
    bool paused() const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override;
    void SetMuted(bool muted) override;
    bool muted() const override;
    void Update() override;

private:
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
