#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// One start of a clip on a source, as heard.
struct AudioPlayRecord {
    AudioSourceId source = 0;
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;        // source volume, times the scale for a one-shot
    float volumeScale = 1.0f;   // the one-shot's own scale
    bool oneShot = false;
    bool loop = false;
    bool spatial = true;
    glm::vec3 position{0.0f};
    double startTime = 0.0;
    std::optional<double> stopTime;   // Stop(), a restart, or the clip's natural end
    bool stoppedByCall = false;
};

struct AudioPauseRecord {
    double time = 0.0;
    bool paused = false;
};

// Plays nothing but remembers everything, for headless runs and tests. Time comes
// from the given clock or SetTime(); whether a source is playing follows from the
// clip length, its pitch and the time spent unpaused.
class RecordingAudioBackend final : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::function<double()> clock = {}) : clock_(std::move(clock)) {}

    void SetTime(double seconds) { time_ = seconds; }
    double now() const { return clock_ ? clock_() : time_; }

    // Every play so far, in start order; records of finished clips carry their stop time.
    const std::vector<AudioPlayRecord>& plays() const;
    const std::vector<AudioPauseRecord>& pauses() const { return pauses_; }
    // The latest play of a clip by name, or null.
    const AudioPlayRecord* LastPlay(const std::string& clip) const;
    void ClearRecords();

    const char* name() const override { return "recording"; }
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
    bool paused() const override { return paused_; }
    void SetMasterVolume(float volume) override { master_ = volume; }
    float masterVolume() const override { return master_; }
    void SetMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }
    void Update() override { Settle(); }

    glm::vec3 listenerPosition() const { return listenerPosition_; }
    glm::quat listenerRotation() const { return listenerRotation_; }

private:
    struct Voice {
        size_t record = 0;       // index into plays_
        double duration = 0.0;   // clip seconds at pitch 1
        double clipPos = 0.0;    // seconds into the clip at `anchor`
        double anchor = 0.0;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
    };
    struct Source {
        AudioClipId clip = 0;
        bool loop = false;
        bool spatial = true;
        float pitch = 1.0f;
        float volume = 1.0f;
        glm::vec3 position{0.0f};
        std::vector<Voice> voices;   // the clip (at most one) and one-shots
    };

    double Position(const Voice& v, double t) const;
    void Reanchor(Voice& v, double t) const;
    void Finish(Voice& v, double t, bool byCall) const;
    void Settle() const;   // closes the records of voices that ran out
    Voice Start(AudioSourceId id, Source& s, AudioClipId clip, bool oneShot, float volumeScale);

    std::function<double()> clock_;
    double time_ = 0.0;
    uint32_t next_ = 1;
    std::unordered_map<AudioClipId, std::shared_ptr<const AudioClip>> clips_;
    mutable std::unordered_map<AudioSourceId, Source> sources_;
    mutable std::vector<AudioPlayRecord> plays_;
    std::vector<AudioPauseRecord> pauses_;
    bool paused_ = false;
    bool muted_ = false;
    float master_ = 1.0f;
    glm::vec3 listenerPosition_{0.0f};
    glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
