#pragma once
// One per engine: advances clip players and tweens in the engine's animation hook. It is made on
// first use and plugged into engine.hooks.animation; the hook owns it, so it goes with its engine
// and a fresh engine gets a fresh one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Easing.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;

// What the system calls on each registered, active and enabled animation component.
class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;
    virtual void AnimationTick(float scaledDt) = 0;
};

class AnimationSystem {
public:
    // The system of `engine`, made (and hooked in) on first call.
    static std::shared_ptr<AnimationSystem> For(Engine& engine);
    // The system of the running engine, if one has been made.
    static std::shared_ptr<AnimationSystem> Find(Engine& engine);

    void Add(Component& component, AnimationDriver& driver);
    void Remove(const Component& component);
    size_t driverCount() const { return drivers_.size(); }

    // One tween: `apply` receives the eased factor (it may overshoot on some curves); `finish`
    // puts the exact end value. `begin` runs once, when the delay is over. All run only while
    // `owner` exists.
    struct TweenSpec {
        Ref<Object> owner;
        float duration = 0.f;
        float delay = 0.f;
        Ease ease = Ease::Linear;
        bool realTime = false;
        std::function<void()> begin;
        std::function<void(float)> apply;
        std::function<void()> finish;
        std::function<void()> onComplete;
    };
    uint64_t AddTween(TweenSpec spec);
    bool IsTweenRunning(uint64_t id) const;
    // Stops the tween; with `complete` it first jumps to its end and runs its completion callback.
    void CancelTween(uint64_t id, bool complete);
    // Stops every tween of `owner` without completing them; returns how many.
    size_t CancelTweens(const Object& owner);
    size_t tweenCount() const;

    // The hook: clip players, then tweens.
    void Step(float scaledDt, float realDt);

private:
    struct DriverEntry {
        Ref<Component> component;
        AnimationDriver* driver;
    };
    struct TweenEntry {
        uint64_t id;
        TweenSpec spec;
        double elapsed = 0.0;
        double waited = 0.0;
        bool started = false;
        bool dead = false;
    };
    void StepTweens(float scaledDt, float realDt);
    void Finish(TweenEntry& e);
    TweenEntry* FindTween(uint64_t id);

    std::vector<DriverEntry> drivers_;
    std::vector<TweenEntry> tweens_;
    std::vector<TweenEntry> pending_;  // started while tweens were being stepped
    bool steppingTweens_ = false;
    uint64_t nextTween_ = 1;
};

}  // namespace platform
