/*
 * Holds a scene object's state and its components, and finds components by type on the object
 * itself, down its children or up its parents. The searches scan the component list in order,
 * convert with ComponentCast and follow the hierarchy through Transform. Adding a component by
 * type pairs the new instance with a TypeInfo that TypeOf registers on first use, including a mask
 * of the callbacks the type overrides. The matching Component templates are defined at the end,
 * because they need the complete GameObject; code that calls them has to include this header.
 */
#pragma once
// A named object of the scene: a transform, a tag, a layer, an active switch and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// The constructor is private, so objects come from Create or from the friend classes. Engine keeps
// them in unique_ptrs, and a GameObject pointer held elsewhere does not keep the object alive.
class GameObject final : public Object {
public:
    // Creates an active, empty object at the origin in the running world.
    static GameObject* Create(const std::string& name = "GameObject");

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        // Setting the layer the object already has notes no change.
        if (l != layer_) Transform::NoteChange();  // colliders pick up their layer with their pose
        layer_ = l;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() const { return transform_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* AddComponent();
    // Adds a component made elsewhere (scene loading, Instantiate); runs Awake if the object is active.
    Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo* type);
    Component* AddComponent(const std::string& typeName);

    // Returns the first match in list order, or null. T may also be a base class, since the cast
    // is dynamic. A component with destroyed_ set can still be in the list and is passed over, so
    // callers see it as gone.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    Component* GetComponent(const std::string& typeName) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(const std::string& method, const Variant& value = {}) const;
    void SendMessageUpwards(const std::string& method, const Variant& value = {}) const;
    void BroadcastMessage(const std::string& method, const Variant& value = {}) const;

    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Templates (prefabs loaded for Instantiate) are neither searched nor called back.
    bool isTemplate() const { return template_; }
    bool survivesSceneLoad() const { return dontDestroy_; }
    bool isMarkedForRemoval() const { return removalMarked_; }
    uint64_t creationOrder() const { return creationOrder_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneData;
    GameObject() = default;
    void ComputeActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true. Until it is set, the child searches pass over
    // this object's components unless includeInactive is given.
    bool activeInHierarchy_ = false;
    bool awoken_ = false;
    bool template_ = false;
    bool dontDestroy_ = false;
    // The object can still be in the engine's list while this is set; FindObjectOfType and
    // FindObjectsOfType skip it then, but GetComponent on a kept pointer does not look at it.
    bool removalMarked_ = false;
    uint64_t creationOrder_ = 0;
    // The child and parent searches start from here, and the child searches use it without a null
    // check, so it must be set before they run.
    Transform* transform_ = nullptr;
    // Growing the vector moves the unique_ptrs and not the components, so Component pointers
    // survive an AddComponent, but a loop running over this vector does not.
    std::vector<std::unique_ptr<Component>> components_;
};

// Registers T (if it is not yet) under its C++ name; used for components made in code.
const TypeInfo& EnsureType(std::type_index type, const char* fallbackName,
                           std::function<std::unique_ptr<Component>()> create, uint32_t callbacks,
                           std::function<void*(Component*)> self);

// Finds overrides at compile time: &T::Update has the type void (Component::*)() only while no
// class between Component and T declares its own Update. A type that overrides just Update, or
// inherits such an override, gets kCallUpdate alone. Each callback tested here must be accessible
// and not overloaded in T, or the decltype does not compile.
template <class T>
constexpr uint32_t CallbacksOf() {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kCallOnGUI;
    if (!std::is_same_v<decltype(&T::OnWillRenderObject), void (Component::*)()>) m |= kCallOnWillRenderObject;
    if (!std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>) m |= kCallOnBecameInvisible;
    return m;
}

// Registers T on the first call and then returns the remembered entry. Its address is kept for the
// rest of the run, so the entry must not move or be freed.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* cached = nullptr;
    if (!cached) {
        std::function<std::unique_ptr<Component>()> create;
        // create stays empty for abstract types and for those without a public default
        // constructor, such as Component itself. Calling an empty std::function throws, so it has
        // to be tested before use.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            create = [] { return std::unique_ptr<Component>(new T()); };
        // The last function gives the address of the T part, which can differ from the Component
        // address under multiple inheritance. Its cast is unchecked, so it may only be given a
        // component that really is a T.
        cached = &EnsureType(std::type_index(typeid(T)), typeid(T).name(), create, CallbacksOf<T>(),
                             [](Component* c) -> void* { return static_cast<T*>(c); });
    }
    return *cached;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::unique_ptr<Component>(new T());
    // Awake runs inside this call when the object is active, so values the caller sets through the
    // returned pointer arrive after Awake.
    return static_cast<T*>(AddComponent(std::move(c), &TypeOf<T>()));
}

// Searches depth first, starting with this object: with children A and B, where A has a child A1,
// the order is this, A, A1, B. An inactive object's own components are skipped, but its children
// are still visited and judged by their own flag.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Collects in the same depth-first order as GetComponentInChildren and gives an empty vector when
// nothing matches.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = GetComponents<T>();
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Starts at this object, so its own component wins over one further up. Unlike the child searches,
// it does not look at the active flags.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// This and the forwards below need gameObject_, which is null until the component is attached, so
// they cannot be used in a component's constructor.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
