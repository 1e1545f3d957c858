/*
 * Finds objects by name, path or tag, switches them on and off, adds components and sends messages
 * by method name. Changes that concern the running world are handed to the current Engine, which
 * applies activation, takes in new components and delivers messages one object at a time. Searches
 * walk the Engine's object list in creation order and return the first match, or all of them for
 * the plural form. An Engine must therefore be current before objects are created, searched or
 * messaged.
 */
#include "platform/core/GameObject.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"

namespace platform {

GameObject* GameObject::Create(const std::string& name) {
    Engine* e = Engine::Current();
    GameObject* go = e->CreateObject(name);
    e->ApplyActivation(*go);
    return go;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // The switch is stored first, since activation is worked out from it. An object without a
    // handle only records the switch.
    if (hasHandle()) Engine::Current()->ApplyActivation(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    // Owner, type, callback mask and handle must be in place before OnComponentAdded, which may
    // run Awake, and Awake may use any of them. The raw pointer stays valid after the move because
    // the component itself does not move.
    raw->gameObject_ = this;
    raw->type_ = type;
    raw->callbacks_ = type ? type->callbacks : 0;
    raw->AcquireHandle();
    components_.push_back(std::move(c));
    Engine::Current()->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    // A registered type can lack a create function, for instance an abstract one, and is reported
    // like an unknown name.
    if (!t || !t->create) {
        spdlog::error("AddComponent: unknown component type \"{}\"", typeName);
        return nullptr;
    }
    return AddComponent(t->create(), t);
}

Component* GameObject::GetComponent(const std::string& typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (!t) return nullptr;
    // IsA lets the name of a base type find a derived component. Destroyed components can still be
    // in the list and are passed over.
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type_ && c->type_->IsA(*t)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(const std::string& method, const Variant& value) const {
    Engine::Current()->DispatchMessage(const_cast<GameObject&>(*this), method, value);
}

void GameObject::SendMessageUpwards(const std::string& method, const Variant& value) const {
    // The chain is recorded before anything is sent, because a handler may reparent or destroy
    // objects. The Ref test then skips those that are gone.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
    for (auto& r : chain)
        if (r) Engine::Current()->DispatchMessage(*r, method, value);
}

void GameObject::BroadcastMessage(const std::string& method, const Variant& value) const {
    std::vector<Ref<GameObject>> all;
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        // Walks depth first, parents before children. Children are pushed in reverse so the first
        // is popped first: A with children B and C, and D under B, gives A, B, D, C. An inactive
        // child drops its whole subtree, but the starting object is always kept.
        stack.pop_back();
        if (!t->gameObject()->activeInHierarchy_ && t != transform_) continue;
        all.emplace_back(t->gameObject());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    for (auto& r : all)
        if (r) Engine::Current()->DispatchMessage(*r, method, value);
}

static bool Searchable(const GameObject& go) {
    return go.activeInHierarchy() && !go.isTemplate() && !go.isMarkedForRemoval();
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    std::string path = nameOrPath;
    bool rootOnly = !path.empty() && path[0] == '/';
    if (rootOnly) path.erase(0, 1);
    auto slash = path.find('/');
    // For "/A/B/C", first is "A" and "B/C" is looked up below it; the leading slash accepts only
    // an A without a parent. If the rest of the path is not found, the loop goes on to the next
    // object named A.
    std::string first = path.substr(0, slash);
    for (const auto& go : Engine::Current()->objects()) {
        if (!Searchable(*go) || go->name_ != first) continue;
        if (slash == std::string::npos) {
            if (rootOnly && go->transform_->parent()) continue;
            return go.get();
        }
        if (rootOnly && go->transform_->parent()) continue;
        Transform* t = go->transform_->Find(path.substr(slash + 1));
        // Only the first object was tested above, so the end of the path needs its own check.
        if (t && Searchable(*t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (const auto& go : Engine::Current()->objects())
        if (Searchable(*go) && go->tag_ == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& go : Engine::Current()->objects())
        if (Searchable(*go) && go->tag_ == tag) out.push_back(go.get());
    return out;
}

}  // namespace platform
