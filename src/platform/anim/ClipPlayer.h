#pragma once
// Plays and blends clips onto the transforms below one root: the engine-free core shared by the
// Animation and Animator components.
//
// A channel's target path is a path of node names from the model root, top-level node included
// ("Deer/Neck/Head"). It is looked up below the root first; failing that, the root is taken to be
// the top-level node itself and the rest of the path is looked up below it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class ClipPlayer {
public:
    void SetRoot(Transform* root);
    Transform* root() const { return root_.get(); }

    // Adds (or replaces) the clip under `name` (the clip's own name when empty). Null clips are refused.
    AnimationState* AddClip(std::shared_ptr<const AnimationClipData> clip, const std::string& name = {},
                            WrapMode wrap = WrapMode::Default);
    void RemoveClip(const std::string& name);
    AnimationState* GetState(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
    size_t clipCount() const { return states_.size(); }

    // Each returns false (and changes nothing) for an unknown clip name.
    // Plays `name` at full weight and stops every other clip. A clip already playing keeps its time
    // unless it is a Once/ClampForever clip at its end.
    bool Play(const std::string& name);
    // Fades `name` in and every other playing clip out over `seconds`.
    bool CrossFade(const std::string& name, float seconds);
    // Plays `name` once every clip playing now has stopped (at once when none is).
    bool PlayQueued(const std::string& name);
    void Stop();  // every clip, and the queue
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    size_t queuedCount() const { return queue_.size(); }

    // Advances time and fades by dt, then writes the blended pose (unless `apply` is false).
    void Tick(float dt, bool apply = true);
    // Writes the pose of the current times without advancing.
    void Sample();
    // Looks the channel targets up again (after the hierarchy below the root changed).
    void Rebind();

private:
    struct Target {
        Ref<Transform> transform;
        Vector3 restPosition{0.f}, restScale{1.f};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 position{0.f}, scale{0.f};
        Quaternion rotation{0, 0, 0, 0};
        float positionWeight = 0.f, rotationWeight = 0.f, scaleWeight = 0.f;
    };

    void Bind(AnimationState& s);
    int TargetFor(Transform* t);
    Transform* Resolve(const std::string& path) const;
    void Start(AnimationState& s);
    static void Halt(AnimationState& s);
    void Apply();

    Ref<Transform> root_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Target> targets_;
    std::deque<std::string> queue_;
};

}  // namespace platform
