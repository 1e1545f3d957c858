/*
 * Builds tweens as sets of callbacks and hands them to the running engine's AnimationSystem. The
 * public functions supply how to read, blend and write a value; TransformTween wraps these into
 * begin, which fixes the start and end values, apply, which writes a blend, and finish, which
 * writes the exact end. Start adds the options and registers the result. Handles reach the system
 * through a weak pointer, so they do nothing once it is gone.
 */
#include "platform/anim/Tween.h"

#include <spdlog/spdlog.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace platform {

bool TweenHandle::running() const {
    auto s = system_.lock();
    return s && s->IsTweenRunning(id_);
}

void TweenHandle::Cancel() {
    if (auto s = system_.lock()) s->CancelTween(id_, false);
}

void TweenHandle::Complete() {
    if (auto s = system_.lock()) s->CancelTween(id_, true);
}

namespace Tween {

namespace {

TweenHandle Start(AnimationSystem::TweenSpec spec, const TweenOptions& o) {
    // Without an engine the caller gets an empty handle, on which Cancel and Complete do nothing.
    Engine* engine = Engine::Current();
    if (!engine) {
        spdlog::warn("tween: no running engine; the tween was not started");
        return {};
    }
    auto system = AnimationSystem::For(*engine);
    spec.ease = o.ease;
    spec.realTime = o.realTime;
    spec.delay = o.delay;
    spec.onComplete = o.onComplete;
    uint64_t id = system->AddTween(std::move(spec));
    return TweenHandle(system, id);
}

// A transform property: read at the start, blended with `blend`, written with `write`.
template <class V, class Read, class Blend, class Write>
TweenHandle TransformTween(Transform& t, float duration, const TweenOptions& o, Read read,
                           std::function<V(V)> target, Blend blend, Write write) {
    struct Span {
        V from{}, to{};
    };
    // The callbacks capture by value, so the span is shared to let the values stored by begin
    // reach apply and finish.
    auto span = std::make_shared<Span>();
    // Looked up again in each callback, since the transform may be removed while the tween waits
    // or runs.
    Ref<Transform> ref(&t);
    bool local = o.local;
    AnimationSystem::TweenSpec spec;
    spec.owner = Ref<Object>(static_cast<Object*>(&t));
    spec.duration = duration;
    spec.begin = [=] {
        if (Transform* tf = ref.get()) {
            span->from = read(*tf, local);
            span->to = target(span->from);
        }
    };
    spec.apply = [=](float k) {
        if (Transform* tf = ref.get()) write(*tf, local, blend(span->from, span->to, k));
    };
    spec.finish = [=] {
        if (Transform* tf = ref.get()) write(*tf, local, span->to);
    };
    return Start(std::move(spec), o);
}

Vector3 ReadPosition(Transform& t, bool local) { return local ? t.localPosition() : t.position(); }
void WritePosition(Transform& t, bool local, Vector3 p) { local ? t.SetLocalPosition(p) : t.SetPosition(p); }
Quaternion ReadRotation(Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }
void WriteRotation(Transform& t, bool local, Quaternion q) {
    local ? t.SetLocalRotation(q) : t.SetRotation(q);
}
// Unclamped, so overshooting curves (spring, back) overshoot.
Vector3 BlendVector(Vector3 a, Vector3 b, float k) { return a + (b - a) * k; }
Quaternion BlendRotation(Quaternion a, Quaternion b, float k) {
    // Flips b to take the shorter way round. slerp serves k from 0 to 1; when an overshooting
    // curve gives, say, 1.08, the straight line through both is extended and the result brought
    // back to unit length.
    if (glm::dot(a, b) < 0.f) b = -b;
    if (k >= 0.f && k <= 1.f) return glm::slerp(a, b, k);
    return glm::normalize(a + (b - a) * k);
}

}  // namespace

TweenHandle MoveTo(Transform& t, Vector3 target, float duration, TweenOptions o) {
    return TransformTween<Vector3>(t, duration, o, ReadPosition, [target](Vector3) { return target; },
                                   BlendVector, WritePosition);
}

TweenHandle MoveBy(Transform& t, Vector3 offset, float duration, TweenOptions o) {
    // The end is worked out from the position at the start of the tween: from x = 2, an offset of
    // 3 ends at 5.
    return TransformTween<Vector3>(t, duration, o, ReadPosition,
                                   [offset](Vector3 from) { return from + offset; }, BlendVector, WritePosition);
}

TweenHandle RotateTo(Transform& t, Quaternion target, float duration, TweenOptions o) {
    target = glm::normalize(target);
    return TransformTween<Quaternion>(t, duration, o, ReadRotation, [target](Quaternion) { return target; },
                                      BlendRotation, WriteRotation);
}

TweenHandle LookAt(Transform& t, Vector3 point, float duration, TweenOptions o) {
    Ref<Transform> ref(&t);
    bool local = o.local;
    // Called by begin, so position and parent are those at the start of the tween, after its
    // delay. A point closer than 1e-6 gives no direction, and the current rotation is kept.
    auto facing = [ref, point, local](Quaternion from) {
        Transform* tf = ref.get();
        if (!tf) return from;
        Vector3 dir = point - tf->position();
        if (glm::length(dir) < 1e-6f) return from;
        Quaternion world = LookRotation(dir);
        if (!local || !tf->parent()) return world;
        // A world rotation is the parent's times the local one, so the parent's inverse in front
        // leaves the local part.
        return glm::inverse(tf->parent()->rotation()) * world;
    };
    return TransformTween<Quaternion>(t, duration, o, ReadRotation, facing, BlendRotation, WriteRotation);
}

TweenHandle ScaleTo(Transform& t, Vector3 target, float duration, TweenOptions o) {
    // Scale is always local.
    return TransformTween<Vector3>(
        t, duration, o, [](Transform& tf, bool) { return tf.localScale(); },
        [target](Vector3) { return target; }, BlendVector,
        [](Transform& tf, bool, Vector3 s) { tf.SetLocalScale(s); });
}

TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter,
                  TweenOptions o) {
    AnimationSystem::TweenSpec spec;
    spec.owner = Ref<Object>(&owner);
    spec.duration = duration;
    // One setter is shared by both callbacks, so state it holds carries over from apply to finish.
    auto set = std::make_shared<std::function<void(float)>>(std::move(setter));
    spec.apply = [=](float k) {
        if (*set) (*set)(from + (to - from) * k);
    };
    // Passes to itself, because from + (to - from) * k can be off by rounding.
    spec.finish = [=] {
        if (*set) (*set)(to);
    };
    return Start(std::move(spec), o);
}

size_t CancelAll(const Object& owner) {
    Engine* engine = Engine::Current();
    if (!engine) return 0;
    auto system = AnimationSystem::Find(*engine);
    // With no animation system there are no tweens to stop, hence 0.
    return system ? system->CancelTweens(owner) : 0;
}

}  // namespace Tween

}  // namespace platform
