/*
 * Implements the backend interface without any device: playback calls are discarded, while pause,
 * mute and master volume are stored so that their getters return what was set. Clips and sources
 * draw their handles from one counter, so callers take the same paths as with real sound.
 */
#pragma once

#include "platform/audio/AudioBackend.h"

namespace platform {

// Silence: accepts every call, plays nothing, reports nothing playing.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    // Gives a fresh handle even for a clip seen before and keeps no reference to it; a null clip
    // yields 0, the failure value.
    AudioClipId LoadClip(std::shared_ptr<const AudioClip> clip) override { return clip ? next_++ : 0; }
    void UnloadClip(AudioClipId) override {}
    AudioSourceId CreateSource() override { return next_++; }
    void DestroySource(AudioSourceId) override {}
    void SetClip(AudioSourceId, AudioClipId) override {}
    void Play(AudioSourceId) override {}
    void PlayOneShot(AudioSourceId, AudioClipId, float) override {}
    void Stop(AudioSourceId) override {}
    void SetLoop(AudioSourceId, bool) override {}
    void SetPitch(AudioSourceId, float) override {}
    void SetVolume(AudioSourceId, float) override {}
    void SetPosition(AudioSourceId, const glm::vec3&) override {}
    void SetSpatial(AudioSourceId, bool) override {}
    bool IsPlaying(AudioSourceId) const override { return false; }
    void SetListener(const glm::vec3&, const glm::quat&) override {}
    void SetPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    void SetMasterVolume(float volume) override { master_ = volume; }
    float masterVolume() const override { return master_; }
    void SetMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

private:
    // Starts at 1 because 0 stands for no handle.
    uint32_t next_ = 1;
    bool paused_ = false;
    bool muted_ = false;
    float master_ = 1.0f;
};

}  // namespace platform
