/*
 * Maps a state's running clock to a time inside its clip and tells when a non-repeating clip has
 * run out.
 */
#include "platform/anim/AnimationState.h"

#include <cmath>

namespace platform {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClipData> clip, WrapMode wrap)
    : wrapMode(wrap == WrapMode::Default ? WrapMode::Once : wrap), name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::SampleTime() const {
    float len = length();
    if (len <= 0.f) return 0.f;
    switch (wrapMode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, len);
            // fmod keeps the sign of `time`, so reverse play needs the shift: length 2, time -0.5
            // reads at 1.5.
            return t < 0.f ? t + len : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.f * len);
            if (t < 0.f) t += 2.f * len;
            // A full cycle is there and back: length 2, time 3 reads at 1.
            return t > len ? 2.f * len - t : t;
        }
        default: return time < 0.f ? 0.f : (time > len ? len : time);
    }
}

bool AnimationState::AtEnd() const {
    if (wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong) return false;
    return speed >= 0.f ? time >= length() : time <= 0.f;
}

}  // namespace platform
