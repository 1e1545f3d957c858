#pragma once
// The running world: every object, the frame loop, delayed calls and timed sequences.
//
// One frame, with r the real seconds since the previous one:
//  1. time (deltaTime = min(r, 1/3) * timeScale)   2. input hooks   3. Start
//  4. fixed steps: FixedUpdate, physics hook, contact callbacks   5. Update
//  6. delayed calls, then timed sequences   7. animation hooks   8. LateUpdate
//  9. render hooks (culling, OnWillRenderObject, OnGUI)   10. removals, then end-of-frame hooks (scene loads)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The world game code is running in (one at a time).
    static Engine* Current() { return current_; }

    // Runs one frame of `realDelta` seconds.
    void Frame(double realDelta);
    // Runs one frame measured by the clock (the first call measures nothing).
    void Tick(Clock& clock);

    struct Hooks {
        std::vector<std::function<void()>> input;
        std::vector<std::function<void(float dt)>> physicsStep;   // one physics step of exactly dt
        std::vector<std::function<void()>> afterPhysicsStep;      // trigger and collision callbacks
        std::vector<std::function<void(float dt)>> animation;
        std::vector<std::function<void()>> render;
        std::vector<std::function<void()>> endOfFrame;
        std::vector<std::function<void()>> sceneLoaded;  // a scene's objects were just made
        // The last scene's objects were just removed; the next one (already the active scene) is
        // not made yet.
        std::vector<std::function<void()>> sceneCleared;
        std::vector<std::function<void(GameObject&)>> objectRemoved;  // before the object is freed
    };
    Hooks hooks;

    // Objects in creation order (templates included; see GameObject::isTemplate).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* CreateObject(const std::string& name, bool asTemplate = false);

    GameObject* Instantiate(const GameObject& original, std::optional<Vector3> position,
                            std::optional<Quaternion> rotation, Transform* parent, bool worldPositionStays = true);
    void Destroy(Object* target, float delay = 0.f);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* go);
    // Scene change: every object that does not survive scene loads is removed now.
    void RemoveSceneObjects();

    // Delayed calls (scaled time).
    void Invoke(Component& target, const std::string& method, double delay, double interval = -1.0);
    void CancelInvoke(const Component& target, const std::string* method);
    bool IsInvoking(const Component& target, const std::string& method) const;
    size_t pendingInvokeCount() const;

    // Timed sequences.
    CoroutineId StartCoroutine(Component& owner, Coroutine seq);
    void StopCoroutine(CoroutineId id);
    void StopCoroutines(const Component& owner);
    void StopCoroutines(const GameObject& owner);
    bool IsRunning(CoroutineId id) const;
    size_t runningCoroutineCount() const;

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnEnabledChanged(Component& c);
    void ApplyActivation(GameObject& root);
    void DispatchMessage(GameObject& target, const std::string& method, const Variant& value);

    // Components visited by the render step (OnWillRenderObject, OnGUI).
    const std::vector<Component*>& onGuiComponents() const { return guiList_; }
    const std::vector<Component*>& onWillRenderComponents() const { return renderList_; }
    static bool Runs(const Component* c);

private:
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double due;
        double interval;
        bool alive;
    };
    struct SequenceEntry {
        uint64_t id;
        Coroutine::Handle handle;
        Ref<GameObject> object;
        Ref<Component> owner;
        bool stopRequested = false;
    };
    struct DelayedRemoval {
        Object* target;
        uint32_t index, generation;
        double due;
    };

    void RunStarts();
    void RunFixedSteps();
    void RunList(std::vector<Component*>& list, void (Component::*fn)());
    void RunInvokes();
    void RunSequences();
    void ProcessRemovals();
    void MarkForRemoval(GameObject& go);
    void MarkForRemoval(Component& c);
    void RemoveNow(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void Resume(size_t index);
    void KillSequence(SequenceEntry& e);
    void CompactLists();
    void Awaken(GameObject& go);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    static bool SequenceReady(const WaitState& w);

    static inline Engine* current_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t nextCreation_ = 1;
    std::vector<Component*> updateList_, fixedList_, lateList_, guiList_, renderList_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<InvokeEntry> invokes_;
    std::vector<SequenceEntry> sequences_;
    uint64_t nextSequence_ = 1;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<GameObject*> markedObjects_;
    std::vector<Component*> markedComponents_;
    double fixedAccumulator_ = 0.0;
    bool listsDirty_ = false;
    Coroutine::Handle running_{};
    std::optional<double> lastClock_;
};

// Free functions in the running world.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
void Destroy(Object* target, float delay = 0.f);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* FindObjectOfType() {
    for (const auto& go : Engine::Current()->objects())
        if (go->activeInHierarchy() && !go->isMarkedForRemoval())
            if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (const auto& go : Engine::Current()->objects())
        if (go->activeInHierarchy() && !go->isMarkedForRemoval())
            for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace platform
