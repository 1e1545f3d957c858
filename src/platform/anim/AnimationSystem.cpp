/*
 * Keeps one system per engine and, on each animation hook call, ticks the registered clip players
 * and then advances the tweens. For() creates the system and hooks it in; components add and
 * remove themselves as drivers. Callbacks may change both sets during a step, so loops go by
 * index, new tweens wait in pending_, and ended ones are marked dead and erased once the stepping
 * loop is over.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
std::unordered_map<Engine*, std::weak_ptr<AnimationSystem>>& Systems() {
    static std::unordered_map<Engine*, std::weak_ptr<AnimationSystem>> map;
    return map;
}
}  // namespace

std::shared_ptr<AnimationSystem> AnimationSystem::For(Engine& engine) {
    auto& slot = Systems()[&engine];
    if (auto s = slot.lock()) return s;
    // An expired slot is a destroyed engine that lived at this address, or one whose hooks were cleared.
    auto s = std::make_shared<AnimationSystem>();
    slot = s;
    // The lambda's shared_ptr keeps the system alive, while the map holds a weak one. Clearing the
    // hooks therefore frees the system, and the next For() makes another.
    engine.hooks.animation.push_back([s](float dt) { s->Step(dt, Time::unscaledDeltaTime); });
    return s;
}

std::shared_ptr<AnimationSystem> AnimationSystem::Find(Engine& engine) {
    auto it = Systems().find(&engine);
    return it == Systems().end() ? nullptr : it->second.lock();
}

void AnimationSystem::Add(Component& component, AnimationDriver& driver) {
    // A second entry for the same component would tick it twice per step.
    for (auto& d : drivers_)
        if (d.component.get() == &component) return;
    drivers_.push_back({Ref<Component>(&component), &driver});
}

void AnimationSystem::Remove(const Component& component) {
    std::erase_if(drivers_, [&](const DriverEntry& d) {
        Component* c = d.component.get();
        return !c || c == &component;
    });
}

void AnimationSystem::Step(float scaledDt, float realDt) {
    // By index: a driver may add or remove drivers (or destroy objects) while it runs.
    for (size_t i = 0; i < drivers_.size(); ++i) {
        Component* c = drivers_[i].component.get();
        if (!c) continue;
        if (c->isActiveAndEnabled()) drivers_[i].driver->AnimationTick(scaledDt);
    }
    std::erase_if(drivers_, [](const DriverEntry& d) { return !d.component; });
    StepTweens(scaledDt, realDt);
}

uint64_t AnimationSystem::AddTween(TweenSpec spec) {
    TweenEntry e{nextTween_++, std::move(spec)};
    // While tweens are being stepped, new ones go to pending_, so push_back cannot move the entry
    // StepTweens holds by reference. They first advance in the next step.
    uint64_t id = e.id;
    (steppingTweens_ ? pending_ : tweens_).push_back(std::move(e));
    return id;
}

AnimationSystem::TweenEntry* AnimationSystem::FindTween(uint64_t id) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& e : *list)
            if (e.id == id && !e.dead) return &e;
    return nullptr;
}

bool AnimationSystem::IsTweenRunning(uint64_t id) const {
    return const_cast<AnimationSystem*>(this)->FindTween(id) != nullptr;
}

size_t AnimationSystem::tweenCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& e : *list) n += e.dead ? 0 : 1;
    return n;
}

void AnimationSystem::Finish(TweenEntry& e) {
    // Marked dead before any callback runs, so cancelling the same id from inside one finds
    // nothing and cannot complete it twice.
    e.dead = true;
    if (!e.spec.owner) return;
    // A tween completed during its delay still gets its begin call, so finish does not run without
    // it.
    if (!e.started && e.spec.begin) e.spec.begin();
    e.started = true;
    if (e.spec.finish) e.spec.finish();
    // Moved out first: the callback may start or cancel tweens, which can move this entry.
    auto done = std::move(e.spec.onComplete);
    // The owner is tested again because finish may have destroyed it.
    if (done && e.spec.owner) done();
}

void AnimationSystem::CancelTween(uint64_t id, bool complete) {
    TweenEntry* e = FindTween(id);
    if (!e) return;
    if (complete) Finish(*e);
    else e->dead = true;
}

// Marks entries instead of erasing them, which keeps a running step's index and references valid.
// Dead entries can stay until the next step, so tweenCount skips them.
size_t AnimationSystem::CancelTweens(const Object& owner) {
    size_t n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& e : *list)
            if (!e.dead && e.spec.owner.get() == &owner) e.dead = true, ++n;
    return n;
}

void AnimationSystem::StepTweens(float scaledDt, float realDt) {
    steppingTweens_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        if (!tweens_[i].spec.owner) {  // its object is gone: end without a word
            tweens_[i].dead = true;
            continue;
        }
        TweenEntry& e = tweens_[i];
        double dt = e.spec.realTime ? realDt : scaledDt;
        if (!e.started) {
            e.waited += dt;
            if (e.waited < e.spec.delay) continue;
            // With delay 0.5, 0.48 already waited and a frame of 0.04, waited becomes 0.52 and
            // 0.02 counts as play time.
            dt = e.waited - e.spec.delay;  // the part of this frame after the delay
            e.started = true;
            if (e.spec.begin) e.spec.begin();
        }
        e.elapsed += dt;
        // The small tolerance absorbs rounding in the summed time, which could otherwise cost one
        // more frame. A zero duration also ends here, before the division below.
        if (e.elapsed >= e.spec.duration - 1e-6) {
            Finish(tweens_[i]);
            continue;
        }
        if (e.spec.apply)
            e.spec.apply(Evaluate(e.spec.ease, static_cast<float>(e.elapsed / e.spec.duration)));
    }
    steppingTweens_ = false;
    std::erase_if(tweens_, [](const TweenEntry& e) { return e.dead; });
    for (auto& p : pending_)
        if (!p.dead) tweens_.push_back(std::move(p));
    pending_.clear();
}

}  // namespace platform
