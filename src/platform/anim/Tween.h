#pragma once
// Tweens: a transform or any float eased from its value now to a target over a duration, in the
// running engine. They run in the animation step, in scaled time or (realTime) in real time, so a
// real-time tween still moves while the game is paused at time scale 0. A tween ends quietly,
// without its callback, when the object it works on is removed.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/anim/Easing.h"
#include "platform/core/Math.h"

namespace platform {

class AnimationSystem;
class Object;
class Transform;

struct TweenOptions {
    Ease ease = Ease::Linear;
    bool realTime = false;
    float delay = 0.f;  // seconds (of the same clock) before the tween starts
    bool local = false;  // transform tweens: local position/rotation instead of world
    std::function<void()> onComplete = {};
};

// A weak handle to one tween; empty handles (a tween that could not start) read as not running.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::weak_ptr<AnimationSystem> system, uint64_t id) : system_(std::move(system)), id_(id) {}
    bool running() const;
    void Cancel();    // stops where it is, no callback
    void Complete();  // jumps to the end and runs the callback
    uint64_t id() const { return id_; }

private:
    std::weak_ptr<AnimationSystem> system_;
    uint64_t id_ = 0;
};

namespace Tween {

// The start value is read when the tween starts (after its delay), so tweens can be chained.
TweenHandle MoveTo(Transform& t, Vector3 target, float duration, TweenOptions options = {});
TweenHandle MoveBy(Transform& t, Vector3 offset, float duration, TweenOptions options = {});
TweenHandle RotateTo(Transform& t, Quaternion target, float duration, TweenOptions options = {});
// Turns the transform to face `point` (as it stands when the tween starts).
TweenHandle LookAt(Transform& t, Vector3 point, float duration, TweenOptions options = {});
TweenHandle ScaleTo(Transform& t, Vector3 target, float duration, TweenOptions options = {});
// Calls `setter` with values from `from` to `to` (ending exactly on `to`) while `owner` exists.
TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter,
                  TweenOptions options = {});
// Stops every tween working on `owner` (no callbacks); returns how many.
size_t CancelAll(const Object& owner);

}  // namespace Tween

}  // namespace platform
