#pragma once
// Worlds for animation tests: clips built in code, a registered animation folder.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/assets/AnimationClipData.h"
#include "support/SceneFixture.h"

namespace wildscope::testing {

// A clip with one linear translation channel on `path`.
inline std::shared_ptr<platform::AnimationClipData> MoveClip(const std::string& name, const std::string& path,
                                                             std::vector<float> times,
                                                             std::vector<glm::vec3> keys) {
    auto clip = std::make_shared<platform::AnimationClipData>();
    clip->name = name;
    platform::AnimationClipData::Channel ch;
    ch.targetPath = path;
    ch.property = platform::AnimationClipData::Property::Translation;
    ch.times = std::move(times);
    ch.vectors = std::move(keys);
    clip->length = ch.times.empty() ? 0.f : ch.times.back();
    clip->channels.push_back(std::move(ch));
    return clip;
}

// x goes 0 -> 1 over one second on `path`.
inline std::shared_ptr<platform::AnimationClipData> RampClip(const std::string& name, const std::string& path,
                                                             float length = 1.f) {
    return MoveClip(name, path, {0.f, length}, {glm::vec3(0.f), glm::vec3(1.f, 0.f, 0.f)});
}

// Holds x at `x` for `length` seconds.
inline std::shared_ptr<platform::AnimationClipData> HoldClip(const std::string& name, const std::string& path, float x,
                                                             float length = 1.f) {
    return MoveClip(name, path, {0.f, length}, {glm::vec3(x, 0.f, 0.f), glm::vec3(x, 0.f, 0.f)});
}

class AnimFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::RegisterAnimTypes();
    }
    // Frames of 1/100 s keep frame sums close to round figures.
    static constexpr double kDt = 0.01;
    void Seconds(double s) { Step(static_cast<int>(s / kDt + 0.5), kDt); }
};

}  // namespace wildscope::testing
