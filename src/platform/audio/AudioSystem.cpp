/*
 * Owns the backend and brings it in step with the registered sources once per frame, through a
 * hook that Attach puts into the running engine. Clips are converted and loaded on first request,
 * cached by asset address, and swept once the asset is gone and its last noted start has run out.
 * Sources and listeners are held as raw pointers, so they must be removed before they die.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

AudioBackendOptions RecordingOptions() {
    AudioBackendOptions o;
    o.kind = AudioBackendKind::Recording;
    o.clock = [] { return Time::realtimeSinceStartup; };
    return o;
}

std::shared_ptr<const AudioClip> ToAudioClip(const SoundClipData& data, const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = data.sampleRate;
    clip->channels = data.channels;
    if (data.format == SampleFormat::Float)
        clip->samples = data.samplesFloat;
    else
        clip->samples = data.samples16;
    return clip;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() { backend_ = CreateAudioBackend(RecordingOptions()); }

double AudioSystem::Now() const {
    return Time::realtimeSinceStartup;
}

RecordingAudioBackend* AudioSystem::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::Use(const AudioBackendOptions& options) {
    AudioBackendOptions o = options;
    if (o.kind == AudioBackendKind::Recording && !o.clock)
        o.clock = [] { return Time::realtimeSinceStartup; };
    Use(CreateAudioBackend(o));
}

// The order matters: sources forget their voices and clips are unloaded while the old backend
// still exists, since those handles mean nothing to the next one. Pause and volume are read back
// from the new backend so that Sync sends only what differs. A null backend leaves the current one
// in place.
void AudioSystem::Use(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (AudioSource* s : sources_) s->ReleaseVoice();
    DropClips();
    backend_ = std::move(backend);
    appliedPause_ = backend_->paused();
    appliedVolume_ = backend_->masterVolume();
}

void AudioSystem::Reset() {
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
    AudioSource::effectsVolume = 1.0f;
    Use(RecordingOptions());
}

void AudioSystem::DropClips() {
    for (auto& [key, c] : clips_) backend_->UnloadClip(c.id);
    clips_.clear();
}

// Returns the cached handle or loads the clip now. A load that yields 0 is not stored, so the next
// request tries again.
AudioClipId AudioSystem::ClipId(const Asset<SoundClipData>& asset, float startPitch) {
    if (!asset) return 0;
    auto it = clips_.find(asset.get());
    if (it != clips_.end() && it->second.asset.expired()) {
        // Same address, new asset: the old one was freed.
        backend_->UnloadClip(it->second.id);
        clips_.erase(it);
        it = clips_.end();
    }
    if (it == clips_.end()) {
        LoadedClip c;
        // Held weakly, so the cache does not keep the asset alive and can tell when it is gone.
        c.asset = asset.ptr;
        c.clip = ToAudioClip(*asset, asset.path);
        c.id = backend_->LoadClip(c.clip);
        if (c.id == 0) return 0;
        it = clips_.emplace(asset.get(), std::move(c)).first;
    }
    if (startPitch >= 0.0f) {
        // A freed asset's clip stays loaded until this start can have finished.
        const double seconds = it->second.clip->duration() / std::max(startPitch, 0.1f);
        // A 3 s clip started at time 10 with pitch 0.5 needs 6 s, giving 16; another start at 11
        // with pitch 2 would end at 12.5 and leaves 16 in place.
        it->second.playUntil = std::max(it->second.playUntil, Now() + seconds);
    }
    return it->second.id;
}

void AudioSystem::SweepClips() {
    const double now = Now();
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->second.asset.expired() && now > it->second.playUntil) {
            backend_->UnloadClip(it->second.id);
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::Add(AudioSource& s) {
    Attach();
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    std::erase(sources_, &s);
}

void AudioSystem::Add(AudioListener& l) {
    Attach();
    // Moves a listener that is already listed to the back, the place Heard reads.
    std::erase(listeners_, &l);
    listeners_.push_back(&l);
}

void AudioSystem::Remove(AudioListener& l) {
    std::erase(listeners_, &l);
}

const AudioListener* AudioSystem::Heard() const { return listeners_.empty() ? nullptr : listeners_.back(); }

bool AudioSystem::IsHeard(const AudioListener& l) const {
    return !listeners_.empty() && listeners_.back() == &l;
}

void AudioSystem::Attach() {
    Engine* engine = Engine::Current();
    // The hook owns the token, so attached_ expires when the engine's hooks are destroyed. That
    // catches a new engine at the old one's address, which comparing pointers alone would miss.
    if (!engine || (engine == engine_ && !attached_.expired())) return;
    auto token = std::make_shared<int>(0);
    engine->hooks.endOfFrame.push_back([token] { AudioSystem::Get().Sync(); });
    engine_ = engine;
    attached_ = token;
    // A new world starts a fresh recording: its clock starts again at zero.
    if (RecordingAudioBackend* r = recording()) r->ClearRecords();
}

// Sources go first, so they have moved off clips they no longer name before SweepClips may unload
// those. Pause is also compared with the backend's own state, which undoes a SetPaused made
// directly on it.
void AudioSystem::Sync() {
    for (AudioSource* s : sources_) s->SyncToBackend(*backend_);
    if (AudioListener::pause != appliedPause_ || backend_->paused() != AudioListener::pause) {
        backend_->SetPaused(AudioListener::pause);
        appliedPause_ = AudioListener::pause;
    }
    const float volume = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    if (volume != appliedVolume_) {
        backend_->SetMasterVolume(volume);
        appliedVolume_ = volume;
    }
    backend_->Update();
    SweepClips();
}

}  // namespace platform
