#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/SoundClipData.h"

namespace platform {

// WAV/OGG/FLAC decoding from memory through libsndfile.
class SoundDecoder {
public:
    // Limits on what a sound file may claim; longer or wider sounds are refused.
    static constexpr int kMaxSeconds = 600;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 8;

    static bool Decode(const std::uint8_t* data, size_t size, SampleFormat format, SoundClipData* out,
                       std::string* reason);
};

}  // namespace platform
