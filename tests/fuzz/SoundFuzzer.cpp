// WAV, OGG and FLAC: refused with a reason, or samples that match the frame count.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::SampleFormat;
    platform::SoundClipData clip;
    std::string reason;
    // The first byte picks the sample format, so both paths are covered from one corpus.
    SampleFormat format = size > 0 && (data[0] & 1) ? SampleFormat::Float : SampleFormat::Int16;
    if (platform::SoundDecoder::Decode(data, size, format, &clip, &reason)) {
        std::size_t want = static_cast<std::size_t>(clip.frames) * static_cast<std::size_t>(clip.channels);
        std::size_t got = format == SampleFormat::Int16 ? clip.samples16.size() : clip.samplesFloat.size();
        if (got != want) __builtin_trap();
    } else if (reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
