/*
 * Turns a set of named clips into one pose on the transforms below a root. Play, CrossFade and
 * PlayQueued set times, weights, fade rates and the queue; Tick advances these, has Apply mix the
 * enabled clips, halts those that ended and then starts a queued one. Channels are bound lazily:
 * the first Apply that needs a clip turns its target paths into indexes into targets_, which the
 * clips share so that their contributions add up per transform.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

namespace {

// Index of the key at or before t (times are non-decreasing), with the blend towards the next key.
size_t FindKey(const std::vector<float>& times, float t, float& frac) {
    frac = 0.f;
    if (times.size() < 2 || t <= times.front()) return 0;
    if (t >= times.back()) return times.size() - 1;
    // upper_bound finds the first key after t, and the checks above keep hi between 1 and the last
    // index. With keys 0, 1, 3 and t = 2, hi is 2, lo is 1 and frac is (2 - 1) / 2 = 0.5.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    frac = span > 0.f ? (t - times[lo]) / span : 0.f;
    return lo;
}

Vector3 SampleVector(const AnimationClipData::Channel& c, float t) {
    if (c.vectors.empty()) return Vector3(0.f);
    float f;
    size_t i = std::min(FindKey(c.times, t, f), c.vectors.size() - 1);
    if (c.interpolation == AnimationClipData::Interpolation::Step || f <= 0.f || i + 1 >= c.vectors.size())
        return c.vectors[i];
    return c.vectors[i] + (c.vectors[i + 1] - c.vectors[i]) * f;
}

Quaternion SampleRotation(const AnimationClipData::Channel& c, float t) {
    if (c.rotations.empty()) return Quaternion(1, 0, 0, 0);
    float f;
    size_t i = std::min(FindKey(c.times, t, f), c.rotations.size() - 1);
    if (c.interpolation == AnimationClipData::Interpolation::Step || f <= 0.f || i + 1 >= c.rotations.size())
        return c.rotations[i];
    return glm::slerp(c.rotations[i], c.rotations[i + 1], f);
}

// q and -q are the same rotation, so q is flipped to the side of the sum gathered so far;
// otherwise near-equal rotations could cancel out. Against a zero sum the dot is 0 and q is kept
// as it is.
void AddRotation(Quaternion& sum, Quaternion q, float w) {
    if (glm::dot(sum, q) < 0.f) q = -q;
    sum += q * w;
}

}  // namespace

void ClipPlayer::SetRoot(Transform* root) {
    root_ = Ref<Transform>(root);
    Rebind();
}

// Replacing a clip keeps its place in the list but destroys the old state, so pointers to it from
// earlier calls become invalid.
AnimationState* ClipPlayer::AddClip(std::shared_ptr<const AnimationClipData> clip, const std::string& name,
                                    WrapMode wrap) {
    if (!clip) return nullptr;
    std::string key = name.empty() ? clip->name : name;
    auto state = std::make_unique<AnimationState>(key, std::move(clip), wrap);
    AnimationState* raw = state.get();
    for (auto& s : states_) {
        if (s->name() == key) {
            s = std::move(state);
            return raw;
        }
    }
    states_.push_back(std::move(state));
    return raw;
}

void ClipPlayer::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
    std::erase(queue_, name);
}

AnimationState* ClipPlayer::GetState(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Rewinds a clip that is stopped or at its end, to its length when speed is negative so that it
// can run backwards; a clip in mid-play keeps its time. Clearing stopAfterApply_ withdraws a stop
// still pending.
void ClipPlayer::Start(AnimationState& s) {
    if (!s.enabled || s.AtEnd()) s.time = s.speed < 0.f ? s.length() : 0.f;
    s.enabled = true;
    s.stopAfterApply_ = false;
}

void ClipPlayer::Halt(AnimationState& s) {
    s.enabled = false;
    s.time = 0.f;
    s.weight = 0.f;
    s.fadeRate_ = 0.f;
    s.stopAfterApply_ = false;
}

bool ClipPlayer::Play(const std::string& name) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    for (auto& o : states_)
        if (o.get() != s) Halt(*o);
    Start(*s);
    s->weight = 1.f;
    s->fadeRate_ = 0.f;
    return true;
}

bool ClipPlayer::CrossFade(const std::string& name, float seconds) {
    if (seconds <= 0.f) return Play(name);
    AnimationState* s = GetState(name);
    if (!s) return false;
    if (!s->enabled) s->weight = 0.f;
    Start(*s);
    for (auto& o : states_) {
        if (!o->enabled) continue;
        o->fadeTarget_ = o.get() == s ? 1.f : 0.f;
        // Each clip gets its own rate so that they arrive together: from weight 0.4 to 0 in 0.5 s
        // is 0.8 per second. The floor is for a clip already at its target: Tick ignores a rate of
        // 0 and would not stop a clip fading out at weight 0.
        o->fadeRate_ = std::max(std::abs(o->fadeTarget_ - o->weight) / seconds, 1e-6f);
    }
    return true;
}

bool ClipPlayer::PlayQueued(const std::string& name) {
    if (!GetState(name)) return false;
    // A waiting queue goes first even when nothing plays, so names start in the order they were
    // added.
    if (!isPlaying() && queue_.empty()) return Play(name);
    queue_.push_back(name);
    return true;
}

void ClipPlayer::Stop() {
    for (auto& s : states_) Halt(*s);
    queue_.clear();
}

void ClipPlayer::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) Halt(*s);
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void ClipPlayer::Tick(float dt, bool apply) {
    float overflow = 0.f;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (s.fadeRate_ > 0.f) {
            float step = s.fadeRate_ * dt;
            if (std::abs(s.fadeTarget_ - s.weight) <= step) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0.f;
                if (s.weight <= 0.f) s.stopAfterApply_ = true;
            } else {
                s.weight += s.weight < s.fadeTarget_ ? step : -step;
            }
        }
        if (s.wrapMode == WrapMode::Once && s.AtEnd()) {
            float len = s.length();
            // The time past the end is handed to the queued clip: length 1 and time 1.05 give
            // 0.05. When several clips end in one step, the largest excess counts.
            overflow = std::max(overflow, s.speed >= 0.f ? s.time - len : -s.time);
            s.time = s.speed >= 0.f ? len : 0.f;  // the last pose is shown, then the clip stops
            s.stopAfterApply_ = true;
        }
    }
    if (apply) Apply();
    // Halting waits until the pose is written, because it disables the clip and Apply would then
    // leave out its last pose.
    for (auto& s : states_)
        if (s->stopAfterApply_) Halt(*s);
    if (!queue_.empty() && !isPlaying()) {
        std::string next = queue_.front();
        queue_.pop_front();
        if (Play(next)) {
            AnimationState* s = GetState(next);
            s->time += s->speed >= 0.f ? overflow : -overflow;
        }
    }
}

void ClipPlayer::Sample() { Apply(); }

// Bindings are indexes into targets_, so both must be dropped together. The next Apply binds again
// and takes new rest poses from the transforms as they stand then.
void ClipPlayer::Rebind() {
    targets_.clear();
    for (auto& s : states_) {
        s->bindings_.clear();
        s->bound_ = false;
    }
}

Transform* ClipPlayer::Resolve(const std::string& path) const {
    Transform* root = root_.get();
    if (!root) return nullptr;
    if (path.empty()) return root;
    if (Transform* t = root->Find(path)) return t;
    // For "Deer/Neck/Head" with Deer as the root, this looks up "Neck/Head". A lone name must
    // equal the root's; the first name of a longer path is dropped without a comparison.
    auto slash = path.find('/');
    if (slash == std::string::npos) return path == root->gameObject()->name() ? root : nullptr;
    return root->Find(path.substr(slash + 1));
}

int ClipPlayer::TargetFor(Transform* t) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform.get() == t) return static_cast<int>(i);
    Target target;
    target.transform = Ref<Transform>(t);
    target.restPosition = t->localPosition();
    target.restRotation = t->localRotation();
    target.restScale = t->localScale();
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

void ClipPlayer::Bind(AnimationState& s) {
    // Set even when no channel resolves, so failed lookups are not repeated on each Apply.
    s.bound_ = true;
    s.bindings_.clear();
    if (!s.clip_) return;
    for (size_t c = 0; c < s.clip_->channels.size(); ++c)
        if (Transform* t = Resolve(s.clip_->channels[c].targetPath))
            s.bindings_.emplace_back(TargetFor(t), static_cast<int>(c));
}

void ClipPlayer::Apply() {
    if (!root_) return;
    for (Target& t : targets_) {
        t.position = Vector3(0.f);
        t.scale = Vector3(0.f);
        t.rotation = Quaternion(0, 0, 0, 0);
        t.positionWeight = t.rotationWeight = t.scaleWeight = 0.f;
    }
    bool any = false;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0.f) continue;
        // Binding may grow targets_, so it must come before a reference into it is taken; entries
        // added here start with zero sums, like those reset above.
        if (!s.bound_) Bind(s);
        float time = s.SampleTime();
        for (auto [ti, ci] : s.bindings_) {
            const auto& ch = s.clip_->channels[static_cast<size_t>(ci)];
            Target& t = targets_[static_cast<size_t>(ti)];
            switch (ch.property) {
                case AnimationClipData::Property::Translation:
                    t.position += SampleVector(ch, time) * s.weight;
                    t.positionWeight += s.weight;
                    break;
                case AnimationClipData::Property::Rotation:
                    AddRotation(t.rotation, SampleRotation(ch, time), s.weight);
                    t.rotationWeight += s.weight;
                    break;
                case AnimationClipData::Property::Scale:
                    t.scale += SampleVector(ch, time) * s.weight;
                    t.scaleWeight += s.weight;
                    break;
            }
            any = true;
        }
    }
    if (!any) return;
    for (Target& t : targets_) {
        Transform* tf = t.transform.get();
        if (!tf) continue;
        // Below full weight the rest pose fills in; above it the clips are averaged.
        if (t.positionWeight > 0.f) {
            // At a total weight of 0.25 the result is a quarter clip and three quarters rest pose;
            // at 1.5 the sum is divided by 1.5.
            Vector3 p = t.positionWeight < 1.f ? t.position + t.restPosition * (1.f - t.positionWeight)
                                               : t.position / t.positionWeight;
            tf->SetLocalPosition(p);
        }
        if (t.rotationWeight > 0.f) {
            Quaternion q = t.rotation;
            if (t.rotationWeight < 1.f) AddRotation(q, t.restRotation, 1.f - t.rotationWeight);
            // Normalising takes the place of dividing by the weight. A sum that has nearly
            // cancelled out gives no usable rotation, so the rest rotation is written.
            float len = glm::length(q);
            tf->SetLocalRotation(len > 1e-8f ? q / len : t.restRotation);
        }
        if (t.scaleWeight > 0.f) {
            Vector3 sc = t.scaleWeight < 1.f ? t.scale + t.restScale * (1.f - t.scaleWeight)
                                             : t.scale / t.scaleWeight;
            tf->SetLocalScale(sc);
        }
    }
}

}  // namespace platform
