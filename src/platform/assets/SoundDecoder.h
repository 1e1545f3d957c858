#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/SoundClipData.h"

namespace platform {

// WAV/OGG/FLAC decoding from memory through libsndfile.
class SoundDecoder {
public:
    static bool Decode(const std::uint8_t* data, size_t size, SampleFormat format, SoundClipData* out,
                       std::string* reason);
};

}  // namespace platform
