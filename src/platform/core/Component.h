#pragma once
// A component lives on one game object and receives the engine's callbacks.
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Variant.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    const TypeInfo* typeInfo() const { return type_; }

    // Components without an enabled switch (transforms, ...) always read as enabled.
    bool enabled() const { return enabled_; }
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Delayed calls by method name, counting scaled time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Timed sequences. They run on this component's object and end with it.
    CoroutineId StartCoroutine(Coroutine seq);
    CoroutineId StartCoroutine(const std::string& name);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Messages by name to this object, its ancestors or its descendants.
    void SendMessage(const std::string& method, const Variant& value = {}) const;
    void SendMessageUpwards(const std::string& method, const Variant& value = {}) const;
    void BroadcastMessage(const std::string& method, const Variant& value = {}) const;

    // Callbacks, in the order of the frame (see Engine).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnWillRenderObject() {}
    virtual void OnBecameInvisible() {}
    virtual void OnGUI() {}

protected:
    Component() = default;
    // For behaviours, colliders and renderers, which have an enabled switch.
    void SetEnabledInternal(bool on);

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneData;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    uint32_t callbacks_ = 0;
};

class Behaviour : public Component {
public:
    void SetEnabled(bool on) { SetEnabledInternal(on); }
};

}  // namespace platform
