/*
 * Simulates playback on a clock and logs it instead of making sound. Starting a clip appends a
 * record to plays_ and gives the source a voice that points back at it by index; from then on the
 * voice's place in the clip is computed from the clock. Voices that have run out are noticed
 * lazily by Settle(), which queries about playback and calls that start, stop or retime voices run
 * first. A change of pitch or pause state must re-anchor the voices beforehand, or time already
 * played would be recomputed under the new state.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace platform {
namespace {
// A finite pitch below 0.01 is raised to 0.01, and NaN or infinity becomes 1, so Settle() can
// divide by it.
float SafePitch(float p) { return std::isfinite(p) ? std::max(p, 0.01f) : 1.0f; }
}  // namespace

double RecordingAudioBackend::Position(const Voice& v, double t) const {
    return paused_ ? v.clipPos : v.clipPos + (t - v.anchor) * v.pitch;
}

// Folds the time played so far into clipPos, using the pitch and pause state still in force. While
// paused, clipPos stays put and only the anchor moves.
void RecordingAudioBackend::Reanchor(Voice& v, double t) const {
    v.clipPos = Position(v, t);
    v.anchor = t;
}

void RecordingAudioBackend::Finish(Voice& v, double t, bool byCall) const {
    AudioPlayRecord& r = plays_[v.record];
    if (r.stopTime) return;
    r.stopTime = t;
    r.stoppedByCall = byCall;
}

// A 2 s clip at pitch 2, anchored at time 10 with clipPos 0.5, ends at 10 + 1.5 / 2 = 10.75 even
// if this first runs at 12. Paused positions are frozen, so nothing can run out then.
void RecordingAudioBackend::Settle() const {
    if (paused_) return;
    const double t = now();
    for (auto& [id, s] : sources_) {
        std::erase_if(s.voices, [&](Voice& v) {
            if (v.loop || Position(v, t) < v.duration) return false;
            // The exact moment it ran out, not when we noticed.
            Finish(v, v.anchor + (v.duration - v.clipPos) / v.pitch, false);
            return true;
        });
    }
}

const std::vector<AudioPlayRecord>& RecordingAudioBackend::plays() const {
    Settle();
    return plays_;
}

// The result points into plays_, so a later play or ClearRecords() can invalidate it.
const AudioPlayRecord* RecordingAudioBackend::LastPlay(const std::string& clip) const {
    Settle();
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

// Voices hold indexes into plays_, so they have to go with it. Sources then read as not playing
// until started again.
void RecordingAudioBackend::ClearRecords() {
    for (auto& [id, s] : sources_) s.voices.clear();
    plays_.clear();
    pauses_.clear();
}

AudioClipId RecordingAudioBackend::LoadClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->channels <= 0 || clip->sampleRate <= 0) {
        spdlog::error("audio: clip '{}' has no usable format", clip ? clip->name : std::string("(none)"));
        return 0;
    }
    // Clips and sources draw from one counter that starts at 1, which leaves 0 to mean failure.
    const AudioClipId id = next_++;
    clips_.emplace(id, std::move(clip));
    return id;
}

// Voices already started carry their own duration and record index, so they play out.
void RecordingAudioBackend::UnloadClip(AudioClipId clip) { clips_.erase(clip); }

AudioSourceId RecordingAudioBackend::CreateSource() {
    const AudioSourceId id = next_++;
    sources_.emplace(id, Source{});
    return id;
}

void RecordingAudioBackend::DestroySource(AudioSourceId source) {
    Stop(source);
    sources_.erase(source);
}

void RecordingAudioBackend::SetClip(AudioSourceId source, AudioClipId clip) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.clip = clip;
}

// Callers check that the clip is loaded, since at() throws otherwise, and store the returned voice
// themselves. The record is a snapshot: later changes to the source's pitch, volume or position do
// not reach it.
RecordingAudioBackend::Voice RecordingAudioBackend::Start(AudioSourceId id, Source& s, AudioClipId clip, bool oneShot,
                                                          float volumeScale) {
    const auto& c = clips_.at(clip);
    AudioPlayRecord r;
    r.source = id;
    r.clip = c->name;
    r.pitch = s.pitch;
    r.volumeScale = volumeScale;
    r.volume = s.volume * volumeScale;
    r.oneShot = oneShot;
    r.loop = !oneShot && s.loop;
    r.spatial = s.spatial;
    r.position = s.position;
    r.startTime = now();
    plays_.push_back(std::move(r));
    Voice v;
    v.record = plays_.size() - 1;
    v.duration = c->duration();
    // Taken from the record rather than from a second now(), so a running clock cannot set the two
    // apart.
    v.anchor = plays_.back().startTime;
    v.pitch = s.pitch;
    v.loop = plays_.back().loop;
    v.oneShot = oneShot;
    return v;
}

void RecordingAudioBackend::Play(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Source& s = it->second;
    // Gives a voice that already ran out its natural end before the restart below marks what is
    // left as stopped by call. One-shots survive the restart.
    Settle();
    if (!clips_.count(s.clip)) return;
    const double t = now();
    std::erase_if(s.voices, [&](Voice& v) {
        if (v.oneShot) return false;
        Finish(v, t, true);
        return true;
    });
    s.voices.push_back(Start(source, s, s.clip, false, 1.0f));
}

void RecordingAudioBackend::PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale) {
    auto it = sources_.find(source);
    if (it == sources_.end() || !clips_.count(clip)) return;
    Settle();
    it->second.voices.push_back(Start(source, it->second, clip, true, volumeScale));
}

void RecordingAudioBackend::Stop(AudioSourceId source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Settle();
    const double t = now();
    for (Voice& v : it->second.voices) Finish(v, t, true);
    it->second.voices.clear();
}

void RecordingAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Settle();
    it->second.loop = loop;
    const double t = now();
    for (Voice& v : it->second.voices) {
        if (v.oneShot) continue;
        if (!loop) {
            // Leaving a loop finishes the current pass.
            Reanchor(v, t);
            // A 2 s clip that has looped for 5 s at pitch 1 is 1 s into its third pass, so it ends
            // 1 s from now. The tiny minimum keeps a zero duration from turning the position into
            // NaN.
            v.clipPos = std::fmod(v.clipPos, std::max(v.duration, 1e-9));
        }
        v.loop = loop;
    }
}

void RecordingAudioBackend::SetPitch(AudioSourceId source, float pitch) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Settling and re-anchoring both need the old pitch: 1 s at pitch 1 and then 1 s at pitch 2
    // covers 3 s of clip, not 4.
    Settle();
    it->second.pitch = SafePitch(pitch);
    const double t = now();
    for (Voice& v : it->second.voices) {
        Reanchor(v, t);
        v.pitch = it->second.pitch;
    }
}

void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.volume = std::max(volume, 0.0f);
}

void RecordingAudioBackend::SetPosition(AudioSourceId source, const glm::vec3& position) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.position = position;
}

void RecordingAudioBackend::SetSpatial(AudioSourceId source, bool spatial) {
    if (auto it = sources_.find(source); it != sources_.end()) it->second.spatial = spatial;
}

bool RecordingAudioBackend::IsPlaying(AudioSourceId source) const {
    // Voices held by a pause are still in the list and count as playing.
    Settle();
    auto it = sources_.find(source);
    return it != sources_.end() && !it->second.voices.empty();
}

void RecordingAudioBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void RecordingAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Everything up to the switch is measured under the old state. On resuming, the anchor moves
    // to now while clipPos stays, so the paused time is not counted as played.
    Settle();
    const double t = now();
    for (auto& [id, s] : sources_)
        for (Voice& v : s.voices) Reanchor(v, t);
    paused_ = paused;
    pauses_.push_back({t, paused});
}

}  // namespace platform
