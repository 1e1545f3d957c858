// Mono 16-bit PCM WAV encoding.
#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

inline constexpr int kSampleRate = 22050;

// Samples in [-1, 1] (clipped) to a complete WAV file.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace contentgen
