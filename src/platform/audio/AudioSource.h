#pragma once

#include "platform/assets/SoundClipData.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace platform {

// A sound on a game object. The fields may be changed at any time; the change is heard from
// the next Play, PlayOneShot or frame end, whichever comes first.
class AudioSource : public Behaviour {
public:
    Asset<SoundClipData> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;    // plays the clip each time the source is enabled
    float spatialBlend = 0.0f;  // 0 = heard flat at the listener; above 0 = at this object's position
    bool mute = false;
    // The player's effects volume in [0, 1]: scales every source that does not loop (its clip and
    // its one-shots); looping sources (ambience, music) follow only the master volume.
    static inline float effectsVolume = 1.0f;

    // Restarts `clip` from the beginning.
    void Play();
    void Stop();
    // Plays `shot` once over whatever is playing, at this source's pitch and volume x volumeScale.
    void PlayOneShot(const Asset<SoundClipData>& shot, float volumeScale = 1.0f);
    // True while the clip or a one-shot is sounding (also while paused).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

    // Called by AudioSystem.
    void SyncToBackend(AudioBackend& backend);
    void ReleaseVoice();  // the backend is going away

private:
    AudioSourceId Voice();
    bool Playable(const char* what) const;

    AudioSourceId voice_ = 0;
    AudioClipId appliedClip_ = 0;
    float appliedVolume_ = -1.0f;
    float appliedPitch_ = -1.0f;
    int appliedLoop_ = -1;
    int appliedSpatial_ = -1;
    bool registered_ = false;
};

}  // namespace platform
