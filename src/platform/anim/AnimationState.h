#pragma once
// The playing state of one clip inside a clip player: time, speed, weight and wrap mode.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AnimationClipData.h"

namespace platform {

// Enumerated in scene files as whole numbers: Default 0, Once 1, Loop 2, PingPong 3, ClampForever 4.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 3, ClampForever = 4 };

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClipData> clip, WrapMode wrap);

    const std::string& name() const { return name_; }
    const AnimationClipData* clip() const { return clip_.get(); }
    float length() const { return clip_ ? clip_->length : 0.f; }

    // Time since the clip started, in seconds. It keeps growing on looping clips (normalizedTime
    // 2.25 is a quarter into the third pass); the pose uses the wrapped time.
    float time = 0.f;
    float speed = 1.f;
    // Blend weight; the player moves it during cross-fades.
    float weight = 0.f;
    WrapMode wrapMode = WrapMode::Once;
    // Playing. A clip that stops (Stop, the end of a Once clip, faded out) is disabled and rewound.
    bool enabled = false;

    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }
    void SetNormalizedTime(float t) { time = t * length(); }

    // The time the pose is read at, after wrapping.
    float SampleTime() const;
    // A Once or ClampForever clip has run past its end (in its direction of play).
    bool AtEnd() const;

private:
    friend class ClipPlayer;
    std::string name_;
    std::shared_ptr<const AnimationClipData> clip_;
    float fadeTarget_ = 1.f;
    float fadeRate_ = 0.f;  // weight per second; 0 when not fading
    bool stopAfterApply_ = false;
    // (target index in the player, channel index in the clip)
    std::vector<std::pair<int, int>> bindings_;
    bool bound_ = false;
};

}  // namespace platform
