#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Asset.h"

namespace platform {

class AudioListener;
class AudioSource;
class Engine;
class RecordingAudioBackend;

// The process's sound: one backend, the sources and listeners that use it, and a frame hook
// in the running world that keeps them in step. Headless runs and tests get a recording
// backend on the engine's real-time clock (Time::realtimeSinceStartup) unless the program
// asks for another with Use().
class AudioSystem {
public:
    static AudioSystem& Get();

    // Replaces the backend; live sources move over to the new one (their current sounds end).
    void Use(const AudioBackendOptions& options);
    void Use(std::unique_ptr<AudioBackend> backend);
    // Back to a fresh recording backend, AudioListener::pause and volume back to defaults.
    void Reset();

    AudioBackend& backend() { return *backend_; }
    // The backend when it is the recording one, else null.
    RecordingAudioBackend* recording();

    // The backend's handle for a clip, loaded once per clip asset; 0 for an empty asset.
    // `startPitch` >= 0 notes that the clip starts now at that pitch.
    AudioClipId ClipId(const Asset<SoundClipData>& clip, float startPitch = -1.0f);

    // Called by the components.
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    void Add(AudioListener& l);
    void Remove(AudioListener& l);
    // The most recently enabled listener is the one heard.
    bool IsHeard(const AudioListener& l) const;
    // The listener heard now, or null.
    const AudioListener* Heard() const;
    // Plugs the frame hook into the running world if it is not there yet.
    void Attach();

    // Once per frame, after LateUpdate: source positions and settings, pause, master volume,
    // finished voices, and clips whose asset is gone.
    void Sync();

private:
    AudioSystem();
    struct LoadedClip {
        std::weak_ptr<const SoundClipData> asset;
        std::shared_ptr<const AudioClip> clip;
        AudioClipId id = 0;
        double playUntil = 0.0;  // real time by which every start so far has ended
    };
    void DropClips();
    void SweepClips();
    double Now() const;

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<const SoundClipData*, LoadedClip> clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    Engine* engine_ = nullptr;
    std::weak_ptr<int> attached_;  // lives in the hook of the world it is attached to
    bool appliedPause_ = false;
    float appliedVolume_ = 1.0f;
};

}  // namespace platform
