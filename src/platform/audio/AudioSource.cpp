/*
 * Turns the fields of a sound component into calls on one backend voice, sending clip, volume,
 * pitch and flags only when they differ from what was last sent. Starting a sound obtains the
 * voice, pushes the current fields and then plays, so a change made just before is already heard.
 * AudioSystem runs the same push at frame end and takes the voice away when the backend is
 * replaced.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("mute", &AudioSource::mute)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

// Creates the voice on first use, and again after ReleaseVoice has zeroed it. A new voice knows
// none of the settings, so the applied values return to markers such as -1 that make the next
// SyncToBackend send them; clip 0 already stands for no clip.
AudioSourceId AudioSource::Voice() {
    AudioSystem& sys = AudioSystem::Get();
    if (!registered_) {
        sys.Add(*this);
        registered_ = true;
    }
    if (voice_ == 0) {
        voice_ = sys.backend().CreateSource();
        appliedClip_ = 0;
        appliedVolume_ = appliedPitch_ = -1.0f;
        appliedLoop_ = appliedSpatial_ = -1;
    }
    return voice_;
}

void AudioSource::SyncToBackend(AudioBackend& backend) {
    if (voice_ == 0) return;
    AudioClipId id = AudioSystem::Get().ClipId(clip);
    if (id != appliedClip_) backend.SetClip(voice_, appliedClip_ = id);
    // Loops are the ambience and music; everything else is an effect and follows the effects volume.
    const float v = mute ? 0.0f : volume * (loop ? 1.0f : std::clamp(effectsVolume, 0.0f, 1.0f));
    // With volume 0.8 and effectsVolume 0.5, a source that does not loop sends 0.4 and a looping
    // one sends 0.8.
    if (v != appliedVolume_) backend.SetVolume(voice_, appliedVolume_ = v);
    if (pitch != appliedPitch_) backend.SetPitch(voice_, appliedPitch_ = pitch);
    if (int l = loop ? 1 : 0; l != appliedLoop_) backend.SetLoop(voice_, (appliedLoop_ = l) != 0);
    const bool spatial = spatialBlend > 0.0f;
    if (int s = spatial ? 1 : 0; s != appliedSpatial_) backend.SetSpatial(voice_, (appliedSpatial_ = s) != 0);
    if (spatial && gameObject()) backend.SetPosition(voice_, transform()->position());
}

void AudioSource::ReleaseVoice() {
    // The old backend is about to go and takes its voices with it.
    voice_ = 0;
    appliedClip_ = 0;
}

bool AudioSource::Playable(const char* what) const {
    if (gameObject() && enabled() && gameObject()->activeInHierarchy()) return true;
    spdlog::warn("{}: AudioSource.{} ignored: the source is disabled or its object inactive",
                 gameObject() ? gameObject()->name() : std::string("?"), what);
    return false;
}

void AudioSource::Play() {
    if (!Playable("Play")) return;
    AudioSourceId id = Voice();
    AudioBackend& backend = AudioSystem::Get().backend();
    SyncToBackend(backend);
    if (!clip) return;
    // Called again for its pitch argument: it notes how long this start may sound, so the clip is
    // not swept away if the asset is freed meanwhile.
    AudioSystem::Get().ClipId(clip, pitch);
    backend.Play(id);
}

void AudioSource::PlayOneShot(const Asset<SoundClipData>& shot, float volumeScale) {
    if (!shot || !Playable("PlayOneShot")) return;
    AudioSourceId id = Voice();
    AudioBackend& backend = AudioSystem::Get().backend();
    SyncToBackend(backend);
    AudioClipId clipId = AudioSystem::Get().ClipId(shot, pitch);
    if (clipId != 0) backend.PlayOneShot(id, clipId, volumeScale);
}

// Makes no Playable check, so OnDisable can silence a source that already counts as disabled.
void AudioSource::Stop() {
    if (voice_ != 0) AudioSystem::Get().backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && AudioSystem::Get().backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    Voice();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Takes back the raw pointer AudioSystem holds, which would otherwise dangle. Clearing voice_ and
// registered_ makes a second call do nothing, as when the destructor follows a normal destroy.
void AudioSource::OnDestroy() {
    AudioSystem& sys = AudioSystem::Get();
    if (voice_ != 0) sys.backend().DestroySource(voice_);
    voice_ = 0;
    if (registered_) sys.Remove(*this);
    registered_ = false;
}

AudioSource::~AudioSource() {
    // A world torn down without callbacks still frees its voices.
    OnDestroy();
}

}  // namespace platform
