#pragma once

#include <cmath>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace audiotest {

// A mono sine of `seconds` at 8 kHz (or the given rate).
inline std::shared_ptr<platform::AudioClip> Tone(const std::string& name, double seconds, int rate = 8000) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->channels = 1;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(i * 2.0 * M_PI * 440.0 / rate));
    clip->samples = std::move(s);
    return clip;
}

}  // namespace audiotest
