#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class SampleFormat { Int16, Float };

// Decoded audio, samples interleaved by channel. Exactly one of the two
// sample vectors is filled, as `format` says.
struct SoundClipData {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    SampleFormat format = SampleFormat::Int16;
    std::vector<std::int16_t> samples16;
    std::vector<float> samplesFloat;

    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    size_t ByteSize() const { return samples16.size() * 2 + samplesFloat.size() * 4; }
};

}  // namespace platform
