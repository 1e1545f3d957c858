/*
 * Maps the backend interface onto OpenAL sources and buffers. Each logical source has one OpenAL
 * source for its clip and borrows others for one-shots from a shared, capped pool, to which
 * Reclaim returns them once they finish. Impl remembers each source's settings so that a borrowed
 * voice can be set up to match, and records which voices a pause affected so that just those
 * resume. Open must make the context current before the other calls, since OpenAL calls act on the
 * current context.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

namespace platform {
namespace {

// Counts one-shot voices of all sources together, busy or free; the main voice of each source
// comes on top.
constexpr int kMaxOneShotVoices = 48;

// Our world is left-handed (+Z forward); OpenAL's is right-handed. Mirroring Z keeps +X on the right.
void ToAL(const glm::vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // A point 5 units ahead, (0, 0, 5), becomes (0, 0, -5), which is ahead for an OpenAL listener
    // looking along -Z.
    out[2] = -v.z;
}

}  // namespace

// Owns the OpenAL objects. Open fills it step by step, so the destructor has to cope with a
// missing context or device.
struct OpenALAudioBackend::Impl {
    struct Clip {
        ALuint buffer = 0;
        std::string name;
    };
    // The main voice plays the clip given to SetClip and oneShots holds borrowed voices. The
    // settings are kept here so that Configure can apply them to a voice at a later time.
    struct Source {
        ALuint main = 0;
        AudioClipId clip = 0;
        bool loop = false;
        bool spatial = true;
        float pitch = 1.0f;
        float volume = 1.0f;
        glm::vec3 position{0.0f};
        std::vector<ALuint> oneShots;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool floatFormats = false;
    // Shared by clips and sources; it starts at 1 because 0 means failure.
    uint32_t next = 1;
    std::unordered_map<AudioClipId, Clip> clips;
    std::unordered_map<AudioSourceId, Source> sources;
    // Idle one-shot voices with no buffer attached, kept for reuse by any source until the backend
    // is destroyed.
    std::vector<ALuint> freeVoices;
    // One-shot voices generated so far. It only grows, because finished voices go to freeVoices
    // instead of being deleted.
    int voiceCount = 0;
    // Voices that were playing when the pause began or were started during it; resuming plays
    // these and leaves finished ones silent.
    std::vector<ALuint> pausedByUs;
    bool paused = false;
    bool muted = false;
    float master = 1.0f;

    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            // Sources go before buffers, since OpenAL refuses to delete a buffer that is still
            // attached to a source.
            for (auto& [id, s] : sources) {
                alDeleteSources(1, &s.main);
                if (!s.oneShots.empty()) alDeleteSources(static_cast<ALsizei>(s.oneShots.size()), s.oneShots.data());
            }
            if (!freeVoices.empty()) alDeleteSources(static_cast<ALsizei>(freeVoices.size()), freeVoices.data());
            for (auto& [id, c] : clips) alDeleteBuffers(1, &c.buffer);
            // A context must not be current when it is destroyed, and it has to go before its
            // device is closed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The pointer survives later inserts into the map but not the erasure of this source.
    Source* Find(AudioSourceId id) {
        auto it = sources.find(id);
        return it == sources.end() ? nullptr : &it->second;
    }

    // Muting leaves master untouched, so unmuting brings back the volume that was set.
    void ApplyGain() { alListenerf(AL_GAIN, muted ? 0.0f : master); }

    void Configure(ALuint voice, const Source& s, float volumeScale) {
        alSourcef(voice, AL_PITCH, s.pitch);
        alSourcef(voice, AL_GAIN, s.volume * volumeScale);
        // A non-spatial voice is placed relative to the listener at offset zero, so it stays at
        // the listener wherever that moves.
        alSourcei(voice, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        ALfloat p[3] = {0.0f, 0.0f, 0.0f};
        if (s.spatial) ToAL(s.position, p);
        alSourcefv(voice, AL_POSITION, p);
    }

    // Starts a voice, or leaves it paused while the listener is paused.
    void Start(ALuint voice) {
        // Played first because pausing has an effect only on a playing voice; a later resume then
        // starts it from the paused state.
        alSourcePlay(voice);
        if (paused) {
            alSourcePause(voice);
            pausedByUs.push_back(voice);
        }
    }

    // Paused voices count as sounding, which keeps Reclaim from taking them back during a pause.
    static bool Sounding(ALuint voice) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void Reclaim(Source& s) {
        std::erase_if(s.oneShots, [&](ALuint v) {
            if (Sounding(v)) return false;
            // An idle voice that kept its buffer would stop UnloadClip from deleting it, as that
            // searches only voices still held by sources.
            alSourcei(v, AL_BUFFER, 0);
            freeVoices.push_back(v);
            return true;
        });
    }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const std::string& device, std::string* error,
                                                             bool loopback) {
    auto impl = std::make_unique<Impl>();
    // Each failure leaves through here, and impl then closes whatever was already opened.
    auto fail = [&](std::string why) -> std::unique_ptr<OpenALAudioBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // A null name asks OpenAL for the default device.
    const ALCchar* name = device.empty() ? nullptr : device.c_str();
    std::vector<ALCint> attrs;
    if (loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("no loopback support in this OpenAL");
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !impl->renderSamples) return fail("loopback functions missing");
        impl->device = openLoopback(name);
        // A zero-terminated list of key and value pairs. It fixes the loopback output at stereo
        // floats, 44100 frames per second.
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                 ALC_FREQUENCY, 44100, 0};
        impl->loopback = true;
    } else {
        impl->device = alcOpenDevice(name);
    }
    if (!impl->device) return fail("no such audio device or no sound output available");
    impl->context = alcCreateContext(impl->device, attrs.empty() ? nullptr : attrs.data());
    if (!impl->context || !alcMakeContextCurrent(impl->context)) return fail("cannot create an OpenAL context");
    // Extension queries need a current context, so this cannot move above the context creation.
    impl->floatFormats = alIsExtensionPresent("AL_EXT_FLOAT32");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    impl->ApplyGain();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALAudioBackend::~OpenALAudioBackend() = default;

// The buffer must hold two floats per frame, so 512 frames write 1024 floats.
bool OpenALAudioBackend::RenderLoopback(float* out, int frames) {
    if (!impl_->loopback || frames <= 0) return false;
    impl_->renderSamples(impl_->device, out, frames);
    return true;
}

std::string OpenALAudioBackend::deviceName() const {
    const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

AudioClipId OpenALAudioBackend::LoadClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return 0;
    const AudioClip& c = *clip;
    // The frame count rounds down, so a stereo clip with a single sample is refused as empty.
    if ((c.channels != 1 && c.channels != 2) || c.sampleRate <= 0 || c.frames() == 0) {
        spdlog::error("audio: clip '{}' cannot be played: {} channels at {} Hz, {} frames (mono or stereo only)",
                      c.name, c.channels, c.sampleRate, c.frames());
        return 0;
    }
    ALuint buffer = 0;
    // Clears any earlier error, so that the check after the upload reports only what this load
    // caused.
    alGetError();
    alGenBuffers(1, &buffer);
    const bool stereo = c.channels == 2;
    if (const auto* s16 = std::get_if<std::vector<int16_t>>(&c.samples)) {
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s16->data(),
                     static_cast<ALsizei>(s16->size() * sizeof(int16_t)), c.sampleRate);
    } else {
        const auto& f = std::get<std::vector<float>>(c.samples);
        if (impl_->floatFormats) {
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, f.data(),
                         static_cast<ALsizei>(f.size() * sizeof(float)), c.sampleRate);
        } else {
            std::vector<int16_t> s16(f.size());
            std::transform(f.begin(), f.end(), s16.begin(), [](float v) {
                // Clamping first keeps the result in 16-bit range: 1.0 gives 32767, 0.5 gives
                // 16384, and 1.7 gives 32767 instead of overflowing.
                return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            });
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s16.data(),
                         static_cast<ALsizei>(s16.size() * sizeof(int16_t)), c.sampleRate);
        }
    }
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        spdlog::error("audio: clip '{}' was refused by OpenAL (error 0x{:x})", c.name, err);
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    const AudioClipId id = impl_->next++;
    impl_->clips.emplace(id, Impl::Clip{buffer, c.name});
    return id;
}

void OpenALAudioBackend::UnloadClip(AudioClipId clip) {
    auto it = impl_->clips.find(clip);
    if (it == impl_->clips.end()) return;
    // A buffer still attached to a source cannot be deleted; detach it first.
    for (auto& [id, s] : impl_->sources) {
        if (s.clip == clip) {
            alSourceStop(s.main);
            alSourcei(s.main, AL_BUFFER, 0);
            s.clip = 0;
        }
        // One-shots do not record their clip, so OpenAL is asked which buffer each one holds. A
        // voice stopped here stays in the list until the next Reclaim.
        for (ALuint v : s.oneShots) {
            ALint b = 0;
            alGetSourcei(v, AL_BUFFER, &b);
            if (static_cast<ALuint>(b) == it->second.buffer) {
                alSourceStop(v);
                alSourcei(v, AL_BUFFER, 0);
            }
        }
    }
    alDeleteBuffers(1, &it->second.buffer);
    impl_->clips.erase(it);
}

AudioSourceId OpenALAudioBackend::CreateSource() {
    ALuint src = 0;
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) {
        spdlog::error("audio: OpenAL has no more sources");
        return 0;
    }
    const AudioSourceId id = impl_->next++;
    Impl::Source s;
    s.main = src;
    // Sends the defaults of Source to OpenAL, so both sides agree before the first setter is
    // called.
    impl_->Configure(src, s, 1.0f);
    impl_->sources.emplace(id, s);
    return id;
}

void OpenALAudioBackend::DestroySource(AudioSourceId source) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    // Ends the one-shots and returns them to the pool, which leaves only the main voice to delete.
    Stop(source);
    impl_->Reclaim(*s);
    std::erase(impl_->pausedByUs, s->main);
    alDeleteSources(1, &s->main);
    impl_->sources.erase(source);
}

void OpenALAudioBackend::SetClip(AudioSourceId source, AudioClipId clip) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    auto it = impl_->clips.find(clip);
    // OpenAL rejects a buffer change on a playing or paused source, so setting a clip ends the
    // current sound. An unknown clip leaves the source empty.
    alSourceStop(s->main);
    alSourcei(s->main, AL_BUFFER, it == impl_->clips.end() ? 0 : static_cast<ALint>(it->second.buffer));
    s->clip = it == impl_->clips.end() ? 0 : clip;
}

void OpenALAudioBackend::Play(AudioSourceId source) {
    Impl::Source* s = impl_->Find(source);
    if (!s || !s->clip) return;
    alSourceStop(s->main);
    alSourceRewind(s->main);
    impl_->Start(s->main);
}

void OpenALAudioBackend::PlayOneShot(AudioSourceId source, AudioClipId clip, float volumeScale) {
    Impl::Source* s = impl_->Find(source);
    auto it = impl_->clips.find(clip);
    if (!s || it == impl_->clips.end()) return;
    // Collects this source's finished voices first, so that one of them can serve this shot.
    impl_->Reclaim(*s);
    ALuint voice = 0;
    if (!impl_->freeVoices.empty()) {
        voice = impl_->freeVoices.back();
        impl_->freeVoices.pop_back();
    } else if (impl_->voiceCount < kMaxOneShotVoices) {
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) return;
        impl_->voiceCount++;
    } else {
        return;   // every voice busy: drop the sound rather than cut one off
    }
    // The pool comes first, then a new voice while the cap allows it. Buffer and settings must be
    // in place before Start.
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(it->second.buffer));
    impl_->Configure(voice, *s, std::max(volumeScale, 0.0f));
    s->oneShots.push_back(voice);
    impl_->Start(voice);
}

void OpenALAudioBackend::Stop(AudioSourceId source) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    alSourceStop(s->main);
    for (ALuint v : s->oneShots) alSourceStop(v);
    // Must run before Reclaim, which empties the list used for matching here. A stopped voice left
    // in pausedByUs would be played again on resume.
    std::erase_if(impl_->pausedByUs, [&](ALuint v) {
        return v == s->main || std::find(s->oneShots.begin(), s->oneShots.end(), v) != s->oneShots.end();
    });
    impl_->Reclaim(*s);
}

void OpenALAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    if (Impl::Source* s = impl_->Find(source)) {
        s->loop = loop;
        alSourcei(s->main, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenALAudioBackend::SetPitch(AudioSourceId source, float pitch) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    // OpenAL needs a positive pitch: 0 and -2 become 0.01, while NaN and infinities become 1.
    s->pitch = std::isfinite(pitch) ? std::max(pitch, 0.01f) : 1.0f;
    alSourcef(s->main, AL_PITCH, s->pitch);
    for (ALuint v : s->oneShots) alSourcef(v, AL_PITCH, s->pitch);
}

void OpenALAudioBackend::SetVolume(AudioSourceId source, float volume) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    s->volume = std::max(volume, 0.0f);
    // Reaches the main voice only; one-shots keep the gain computed when they started, since their
    // volumeScale is not stored.
    alSourcef(s->main, AL_GAIN, s->volume);
}

void OpenALAudioBackend::SetPosition(AudioSourceId source, const glm::vec3& position) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    // Stored even while non-spatial, so that SetSpatial(true) can place the voice where the object
    // is.
    s->position = position;
    if (!s->spatial) return;
    ALfloat p[3];
    ToAL(position, p);
    alSourcefv(s->main, AL_POSITION, p);
    for (ALuint v : s->oneShots) alSourcefv(v, AL_POSITION, p);
}

void OpenALAudioBackend::SetSpatial(AudioSourceId source, bool spatial) {
    Impl::Source* s = impl_->Find(source);
    if (!s) return;
    s->spatial = spatial;
    impl_->Configure(s->main, *s, 1.0f);
}

bool OpenALAudioBackend::IsPlaying(AudioSourceId source) const {
    Impl::Source* s = impl_->Find(source);
    if (!s) return false;
    if (Impl::Sounding(s->main)) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(), Impl::Sounding);
}

void OpenALAudioBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    ALfloat p[3], orientation[6];
    ToAL(position, p);
    // OpenAL takes forward and up as six floats in a row. With no rotation they are (0, 0, -1) and
    // (0, 1, 0) after mirroring.
    ToAL(rotation * glm::vec3(0.0f, 0.0f, 1.0f), orientation);
    ToAL(rotation * glm::vec3(0.0f, 1.0f, 0.0f), orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::SetPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    if (paused) {
        for (auto& [id, s] : impl_->sources) {
            auto pause = [&](ALuint v) {
                ALint state = AL_STOPPED;
                alGetSourcei(v, AL_SOURCE_STATE, &state);
                // Finished or unstarted voices are not recorded, so resuming does not set them
                // off.
                if (state != AL_PLAYING) return;
                alSourcePause(v);
                impl_->pausedByUs.push_back(v);
            };
            pause(s.main);
            std::for_each(s.oneShots.begin(), s.oneShots.end(), pause);
        }
    } else {
        // Playing a paused source continues from its position instead of restarting it.
        for (ALuint v : impl_->pausedByUs) alSourcePlay(v);
        impl_->pausedByUs.clear();
    }
}

bool OpenALAudioBackend::paused() const { return impl_->paused; }

void OpenALAudioBackend::SetMasterVolume(float volume) {
    impl_->master = std::max(volume, 0.0f);
    impl_->ApplyGain();
}

float OpenALAudioBackend::masterVolume() const { return impl_->master; }

void OpenALAudioBackend::SetMuted(bool muted) {
    impl_->muted = muted;
    impl_->ApplyGain();
}

bool OpenALAudioBackend::muted() const { return impl_->muted; }

void OpenALAudioBackend::Update() {
    // Returns finished voices to the shared pool even for sources that start no further one-shots,
    // so others can use them.
    for (auto& [id, s] : impl_->sources) impl_->Reclaim(s);
}

}  // namespace platform
