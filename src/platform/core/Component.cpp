/*
 * Gives components shorthand access to their game object and to the current engine. Identity and
 * messages are forwarded to the object, while delayed calls and coroutines go to Engine::Current()
 * with this component as their owner. Little is kept here beyond the enabled flag.
 */
#include "platform/core/Component.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

Component::~Component() = default;

// These forwarders dereference gameObject_ directly, so they need a component that is already
// attached.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

// An enabled component still reads false while its object is inactive in the hierarchy or when it
// has no object.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

// The flag changes before the engine is told, so the engine sees the new state. Setting the same
// value again sends nothing, and without an object or handle only the flag is stored.
void Component::SetEnabledInternal(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject_ && hasHandle()) Engine::Current()->OnEnabledChanged(*this);
}

void Component::Invoke(const std::string& method, float delay) { Engine::Current()->Invoke(*this, method, delay); }
void Component::InvokeRepeating(const std::string& method, float delay, float interval) {
    // A refused interval schedules nothing at all, not even the first call.
    if (interval <= 0.f) {
        spdlog::warn("InvokeRepeating \"{}\": the interval must be above zero", method);
        return;
    }
    Engine::Current()->Invoke(*this, method, delay, interval);
}
// The null pointer marks a cancel without a method name, as opposed to the overload below.
void Component::CancelInvoke() { Engine::Current()->CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Current()->CancelInvoke(*this, &method); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current()->IsInvoking(*this, method); }

CoroutineId Component::StartCoroutine(Coroutine seq) { return Engine::Current()->StartCoroutine(*this, std::move(seq)); }

// Looks the name up in the type's sequences and calls the entry on this component to make the
// coroutine. An unknown name, or a component without type information, logs a warning and returns
// a default id.
CoroutineId Component::StartCoroutine(const std::string& name) {
    const auto* s = type_ ? type_->FindSequence(name) : nullptr;
    if (!s) {
        spdlog::warn("StartCoroutine: {} has no timed sequence \"{}\"", type_ ? type_->name : "component", name);
        return {};
    }
    return StartCoroutine((*s)(*this));
}

// Only the id is passed on, not this component, unlike StopAllCoroutines().
void Component::StopCoroutine(CoroutineId id) { Engine::Current()->StopCoroutine(id); }
void Component::StopAllCoroutines() { Engine::Current()->StopCoroutines(*this); }

void Component::SendMessage(const std::string& method, const Variant& value) const {
    gameObject_->SendMessage(method, value);
}
void Component::SendMessageUpwards(const std::string& method, const Variant& value) const {
    gameObject_->SendMessageUpwards(method, value);
}
void Component::BroadcastMessage(const std::string& method, const Variant& value) const {
    gameObject_->BroadcastMessage(method, value);
}

}  // namespace platform
