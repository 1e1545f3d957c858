/*
 * Decodes a sound file held in memory into interleaved int16 or float samples through libsndfile.
 * A WAV first has the length of its data chunk checked, and an OGG stream has its Vorbis headers
 * parsed separately. libsndfile then reads the bytes through callbacks over a MemoryFile, the
 * header values are held to the limits, and samples are fetched block by block. Once reading
 * starts the output is overwritten, so after a failure there it can hold partial samples and must
 * not be used.
 */
#include "platform/assets/SoundDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/codec.h>

namespace platform {
namespace {

// A read cursor over bytes it does not own. The callbacks keep `pos` between 0 and `size`.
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
    // Seeking outside the data stops at the nearest end instead of failing. With 100 bytes,
    // SEEK_END with -8 gives 92, and a further 50 from there gives 100.
    f->pos = std::clamp<sf_count_t>(base + offset, 0, f->size);
    return f->pos;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // A request past the end is cut to what remains, and at the end it returns 0, which tells the
    // library there is no more data.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, f->size - f->pos);
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t VioWrite(const void*, sf_count_t, void*) {
    // The file is opened with SFM_READ, so this accepts no bytes.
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
    // Anything without the 12-byte RIFF/WAVE header passes, since this check has nothing to say
    // about other formats.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return true;
    size_t pos = 12;
    while (pos + 8 <= size) {
        std::uint32_t len = Le32(data + pos + 4);
        if (std::memcmp(data + pos, "data", 4) == 0) {
            // With a data chunk at offset 36 of a 1044-byte file, 1000 bytes remain after its
            // 8-byte header, so a claimed length of 1200 is refused.
            if (len > size - pos - 8) {
                *reason = "WAV is truncated (data chunk holds " + std::to_string(len) + " bytes, file has " +
                          std::to_string(size - pos - 8) + ")";
                return false;
            }
            return true;
        }
        // RIFF pads odd chunks to an even size: a length of 5 advances by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(len) + (len & 1u);
    }
    return true;  // no data chunk: libsndfile gives the reason
}

bool IsOgg(const std::uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

// libsndfile leaks the decoder's state when an OGG's Vorbis headers fail to read, so the three
// headers are read here first, with everything freed on every path, and a stream they refuse
// never reaches it.
bool VorbisHeadersRead(const std::uint8_t* data, size_t size, std::string* reason) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool haveStream = false;
    vorbis_info info;
    vorbis_comment comment;
    // Both structures are initialised before anything can fail, so the clean-up at the end can
    // clear them whatever happened.
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    // Without a buffer no page comes out below, and the call fails with the default reason.
    if (buffer) {
        std::memcpy(buffer, data, size);
        ogg_sync_wrote(&sync, static_cast<long>(size));
    }
    int headers = 0;
    std::string why = "the stream ends before its three Vorbis headers";
    ogg_page page;
    // Only a return of 1 means a whole page. Running out of data or losing page sync ends the loop
    // with the headers found so far.
    while (headers < 3 && ogg_sync_pageout(&sync, &page) == 1) {
        // The first page decides which logical stream is read; its serial number is needed to set
        // up the stream state.
        if (!haveStream) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            haveStream = true;
        }
        if (ogg_page_serialno(&page) != stream.serialno) continue;  // another stream: not ours to read
        if (ogg_stream_pagein(&stream, &page) != 0) break;
        ogg_packet packet;
        int got = 0;
        // A result of 0 means the packet needs another page, so control goes back to the outer
        // loop; a negative one means a gap in the data.
        while (headers < 3 && (got = ogg_stream_packetout(&stream, &packet)) != 0) {
            if (got < 0) {
                why = "a Vorbis header packet is missing";
                // The -1 carries the failure out of both loops, so no later page is read and the
                // specific reason is kept.
                headers = -1;
                break;
            }
            // `headers` counts those already accepted, so a failure on the second one is reported
            // as header 2 of 3.
            if (int rc = vorbis_synthesis_headerin(&info, &comment, &packet); rc != 0) {
                why = rc == OV_ENOTVORBIS ? "the OGG stream is not Vorbis" : "Vorbis header " +
                      std::to_string(headers + 1) + " of 3 is damaged";
                headers = -1;
                break;
            }
            ++headers;
        }
        if (headers < 0) break;
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The stream state is set up only once a page has been seen; clearing it earlier would touch
    // uninitialised memory.
    if (haveStream) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    if (headers == 3) return true;
    *reason = "OGG does not decode (" + why + ")";
    return false;
}

}  // namespace

bool SoundDecoder::Decode(const std::uint8_t* data, size_t size, SampleFormat format, SoundClipData* out,
                          std::string* reason) {
    if (size == 0) {
        *reason = "sound file is empty";
        return false;
    }
    if (!WavDataComplete(data, size, reason)) return false;
    if (IsOgg(data, size) && !VorbisHeadersRead(data, size, reason)) return false;

    // Declared before the SNDFILE handle so that it is destroyed after it: the library keeps a
    // pointer to `file` and uses it through the callbacks until it is closed.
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
    // The product is computed in sf_count_t, which is 64 bits wide, so seconds times sample rate
    // does not overflow an int.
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
        // A sound of 40000 frames is read as 16384, 16384 and 7232. With 0 frames the loop is
        // skipped and the result is a valid, empty clip.
        sf_count_t want = std::min(kBlockFrames, info.frames - got);
        // Frames are converted to samples here: in stereo, frame 16384 starts at sample 32768.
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
        // A short block means the data has run out. The unread tail of the vector stays zero, and
        // the frame count check below then refuses the file.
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
