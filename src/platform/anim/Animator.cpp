/*
 * Runs an AnimatorController's state machine on top of a clip player. Parameter setters store
 * values that sit at the same indices as the controller's parameters; on each tick Evaluate tests
 * the transitions against them and Enter cross-fades to the chosen state's clip. AnimationTick
 * enters the default state first if none is current, then evaluates, then advances the clocks and
 * the player. EnsureSetup loads clips and controller on demand, so parameters can be set before
 * Awake.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/assets/AssetCache.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

using PT = AnimatorController::ParameterType;
using CM = AnimatorController::ConditionMode;

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("model", &Animator::model)
        .field("clips", &Animator::clips)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::SetTriggerByName);
}

// The two parts are independent: clips are loaded once, while the controller field is looked at
// again as long as no controller is active, so it may be assigned later.
void Animator::EnsureSetup() {
    if (!clipsBuilt_) {
        clipsBuilt_ = true;
        player_.SetRoot(transform());
        if (model)
            for (size_t i = 0; i < model->clips.size(); ++i)
                player_.AddClip(AssetCache::ClipOf(model.ptr, static_cast<int>(i)));
        for (const auto& c : clips)
            if (c) player_.AddClip(c.ptr);
    }
    if (!active_ && controller) SetController(controller.ptr);
}

// Resets the machine: parameters return to their defaults, and current_ = -1 makes the next tick
// enter the default state. A null controller leaves the machine idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    active_ = std::move(c);
    values_.clear();
    current_ = -1;
    transitionLeft_ = 0.f;
    if (!active_) return;
    // One value per parameter, in the same order. Param and Passes index values_ with controller
    // parameter indices and rely on this.
    for (const auto& p : active_->parameters) values_.push_back({p.defaultFloat, p.defaultBool});
    if (clipsBuilt_) player_.Stop();
}

void Animator::AddClip(std::shared_ptr<const AnimationClipData> data, const std::string& name) {
    EnsureSetup();
    player_.AddClip(std::move(data), name);
}

const Animator::Value* Animator::Param(const std::string& name, PT type, const char* call) const {
    int i = active_ ? active_->FindParameter(name) : -1;
    if (i >= 0 && active_->parameters[static_cast<size_t>(i)].type == type) return &values_[static_cast<size_t>(i)];
    // The key joins the call and the name, so SetFloat and GetFloat on the same bad name warn once
    // each, not on every frame.
    std::string key = std::string(call) + ":" + name;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        spdlog::warn("Animator on '{}': {}('{}'): {}", gameObject() ? gameObject()->name() : "?", call, name,
                     i < 0 ? "no such parameter" : "the parameter is of another type");
    }
    return nullptr;
}

// Setters come through here, so the controller is active and values_ is filled before the lookup.
Animator::Value* Animator::Param(const std::string& name, PT type, const char* call) {
    EnsureSetup();
    return const_cast<Value*>(static_cast<const Animator*>(this)->Param(name, type, call));
}

void Animator::SetFloat(const std::string& name, float v) {
    if (Value* p = Param(name, PT::Float, "SetFloat")) p->f = v;
}
float Animator::GetFloat(const std::string& name) const {
    const Value* p = Param(name, PT::Float, "GetFloat");
    return p ? p->f : 0.f;
}
void Animator::SetBool(const std::string& name, bool v) {
    if (Value* p = Param(name, PT::Bool, "SetBool")) p->b = v;
}
bool Animator::GetBool(const std::string& name) const {
    const Value* p = Param(name, PT::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetTrigger(const std::string& name) {
    if (Value* p = Param(name, PT::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* p = Param(name, PT::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::GetTrigger(const std::string& name) const {
    const Value* p = Param(name, PT::Trigger, "GetTrigger");
    return p && p->b;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    if (!active_ || current_ < 0) return none;
    return active_->states[static_cast<size_t>(current_)].name;
}

float Animator::currentNormalizedTime() const {
    if (!active_ || current_ < 0) return 0.f;
    const auto& st = active_->states[static_cast<size_t>(current_)];
    // The time is not wrapped: a looping clip of length 2 at 5 seconds gives 2.5. Without a usable
    // clip the state's own clock in seconds stands in.
    if (AnimationState* s = player_.GetState(st.clip); s && s->length() > 0.f) return s->normalizedTime();
    return stateTime_;
}

void Animator::Enter(int state, float fade) {
    const auto& st = active_->states[static_cast<size_t>(state)];
    current_ = state;
    stateTime_ = 0.f;
    // While this is above zero, Evaluate takes no further transition. A fade of 0 leaves the
    // machine free to move on at once.
    transitionLeft_ = fade;
    if (AnimationState* s = player_.GetState(st.clip)) {
        // ClampForever, not Once: a Once clip is disabled and rewound at its end, which would lose
        // both the last pose and the normalised time that exit times are compared with.
        s->wrapMode = st.loop ? WrapMode::Loop : WrapMode::ClampForever;
        s->speed = st.speed;
        // A clip that is still playing, such as one fading out, keeps its time and blends back in
        // from there. A stopped one starts from the beginning.
        if (!s->enabled) s->time = 0.f;
        player_.CrossFade(st.clip, fade);
    } else {
        // Stays quiet when the player holds no clips at all, so a controller can run as pure
        // logic.
        if (!st.clip.empty() && player_.clipCount() > 0)
            spdlog::warn("Animator on '{}': state '{}' plays clip '{}', which is not loaded",
                         gameObject() ? gameObject()->name() : "?", st.name, st.clip);
        // A state without a clip fades the others out.
        for (const auto& s : player_.states())
            if (s->enabled) player_.Stop(s->name());
    }
}

bool Animator::Play(const std::string& state) { return CrossFade(state, 0.f); }

bool Animator::CrossFade(const std::string& state, float seconds) {
    EnsureSetup();
    int i = active_ ? active_->FindState(state) : -1;
    if (i < 0) {
        spdlog::warn("Animator on '{}': no state '{}'", gameObject() ? gameObject()->name() : "?", state);
        return false;
    }
    Enter(i, seconds);
    return true;
}

bool Animator::Passes(const AnimatorController::Transition& t) const {
    // Tests the unwrapped time as a lower bound: with exitTime 0.75 a looping state qualifies from
    // 0.75 on, including 1.2, and not just near the end of each pass.
    if (t.hasExitTime && currentNormalizedTime() < t.exitTime) return false;
    // Conditions are joined by "and"; with none left to fail, the transition passes.
    for (const auto& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case CM::Greater: if (!(v.f > c.threshold)) return false; break;
            case CM::Less: if (!(v.f < c.threshold)) return false; break;
            case CM::Equals: if (v.b != c.value) return false; break;
            case CM::Trigger: if (!v.b) return false; break;
        }
    }
    return true;
}

// Takes at most one transition per tick, the first that passes. Controller file order therefore
// decides between two that pass in the same group.
void Animator::Evaluate() {
    if (IsInTransition()) return;
    // Transitions from any state first, then those of the current state, in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : active_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            // A transition from any state back into the current one is skipped, since it could
            // restart that state over and over while its conditions hold. A state may still name
            // itself in its own transitions.
            if (pass == 0 && t.to == current_) continue;
            if (!Passes(t)) continue;
            // Triggers are used up by the transition that is taken. One that fails on another
            // condition leaves its trigger set for a later tick.
            for (const auto& c : t.conditions)
                if (c.mode == CM::Trigger) values_[static_cast<size_t>(c.parameter)].b = false;
            Enter(t.to, t.duration);
            return;
        }
    }
}

void Animator::Awake() { EnsureSetup(); }

void Animator::OnEnable() {
    if (Engine* e = Engine::Current()) {
        auto s = AnimationSystem::For(*e);
        s->Add(*this, *this);
        system_ = s;
    }
}

void Animator::OnDisable() {
    if (auto s = system_.lock()) s->Remove(*this);
}

void Animator::OnDestroy() { OnDisable(); }

void Animator::AnimationTick(float dt) {
    EnsureSetup();
    if (!active_) return;
    // Enter comes before Evaluate because current_ = -1 would match "from any" transitions in the
    // second pass.
    if (current_ < 0) Enter(active_->defaultState, 0.f);
    Evaluate();
    // `speed` scales clips, state clock and fades together: dt 0.02 at speed 2 takes 0.04 off the
    // transition.
    float step = dt * speed;
    stateTime_ += step;
    transitionLeft_ = std::max(0.f, transitionLeft_ - step);
    player_.Tick(step);
}

}  // namespace platform
