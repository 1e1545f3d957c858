#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Decoded PCM, interleaved by channel. Whoever decodes files fills one of these.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::variant<std::vector<int16_t>, std::vector<float>> samples;

    size_t sampleCount() const {
        return std::visit([](const auto& v) { return v.size(); }, samples);
    }
    size_t frames() const { return channels > 0 ? sampleCount() / static_cast<size_t>(channels) : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace platform
