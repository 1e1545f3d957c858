#include "platform/assets/SoundDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <sndfile.h>

namespace platform {
namespace {

struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t VioLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->size;
    f->pos = std::clamp<sf_count_t>(base + offset, 0, f->size);
    return f->pos;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = std::clamp<sf_count_t>(count, 0, f->size - f->pos);
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t VioWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t VioTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// libsndfile quietly shortens a WAV whose data chunk runs past the end of the
// file; a cut-off sound file is damage we want reported, so check it here.
bool WavDataComplete(const std::uint8_t* data, size_t size, std::string* reason) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return true;
    size_t pos = 12;
    while (pos + 8 <= size) {
        std::uint32_t len = Le32(data + pos + 4);
        if (std::memcmp(data + pos, "data", 4) == 0) {
            if (len > size - pos - 8) {
                *reason = "WAV is truncated (data chunk holds " + std::to_string(len) + " bytes, file has " +
                          std::to_string(size - pos - 8) + ")";
                return false;
            }
            return true;
        }
        pos += 8 + static_cast<size_t>(len) + (len & 1u);
    }
    return true;  // no data chunk: libsndfile gives the reason
}

}  // namespace

bool SoundDecoder::Decode(const std::uint8_t* data, size_t size, SampleFormat format, SoundClipData* out,
                          std::string* reason) {
    if (size == 0) {
        *reason = "sound file is empty";
        return false;
    }
    if (!WavDataComplete(data, size, reason)) return false;

    MemoryFile file{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{VioLength, VioSeek, VioRead, VioWrite, VioTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sf(sf_open_virtual(&io, SFM_READ, &info, &file), sf_close);
    if (!sf) {
        *reason = std::string("not a readable sound file (") + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        *reason = "sound file has no channels or sample rate";
        return false;
    }
    if (info.samplerate > SoundDecoder::kMaxSampleRate || info.channels > SoundDecoder::kMaxChannels) {
        *reason = "sound file claims " + std::to_string(info.channels) + " channels at " +
                  std::to_string(info.samplerate) + " Hz, more than the " + std::to_string(SoundDecoder::kMaxChannels) +
                  " channels at " + std::to_string(SoundDecoder::kMaxSampleRate) + " Hz a sound may have";
        return false;
    }
    const sf_count_t maxFrames = sf_count_t(SoundDecoder::kMaxSeconds) * info.samplerate;
    if (info.frames > maxFrames) {
        *reason = "sound file is " + std::to_string(info.frames / info.samplerate) + " s long, more than the " +
                  std::to_string(SoundDecoder::kMaxSeconds) + " s a sound may last";
        return false;
    }

    // The length in the header is a claim: samples are kept as they decode, in blocks,
    // so a few hundred bytes cannot reserve the memory of the length they claim.
    constexpr sf_count_t kBlockFrames = 16384;
    const size_t channels = static_cast<size_t>(info.channels);
    sf_count_t got = 0;
    out->format = format;
    out->samples16.clear();
    out->samplesFloat.clear();
    while (got < info.frames) {
        sf_count_t want = std::min(kBlockFrames, info.frames - got);
        size_t at = static_cast<size_t>(got) * channels;
        sf_count_t n = 0;
        if (format == SampleFormat::Int16) {
            out->samples16.resize(at + static_cast<size_t>(want) * channels);
            n = sf_readf_short(sf.get(), out->samples16.data() + at, want);
        } else {
            out->samplesFloat.resize(at + static_cast<size_t>(want) * channels);
            n = sf_readf_float(sf.get(), out->samplesFloat.data() + at, want);
        }
        if (n <= 0) break;
        got += n;
        if (n < want) break;
    }
    if (got != info.frames) {
        *reason = "sound data ends early (read " + std::to_string(got) + " of " +
                  std::to_string(info.frames) + " frames)";
        return false;
    }
    out->sampleRate = info.samplerate;
    out->channels = info.channels;
    out->frames = info.frames;
    return true;
}

}  // namespace platform
