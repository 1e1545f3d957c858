#pragma once
// A scene or prefab file read and checked whole, ready to be created on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Engine;
class GameObject;

class SceneData {
public:
    // Limits that keep a damaged or hostile file from exhausting memory or the stack.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxNestingDepth = 256;  // JSON brackets within one file
    static constexpr int kMaxObjectDepth = 100;       // parent-child levels, prefabs included

    // Reads a scene or prefab file (a content path such as "scenes/x.json"). On any fault nothing
    // is returned and `error` names the file, the JSON path and the reason. Safe on a worker thread.
    static std::unique_ptr<SceneData> Read(const std::string& contentPath, std::string& error,
                                           const std::function<void(float)>& progress = {});
    // The same from JSON text; `fileName` is only used in messages and to resolve nothing else.
    static std::unique_ptr<SceneData> Parse(const std::string& text, const std::string& fileName, std::string& error,
                                            const std::function<void(float)>& progress = {});

    // Creates every object in file order and runs Awake/OnEnable; returns the roots. Once only.
    std::vector<GameObject*> Instantiate(Engine& engine);

    const std::string& fileName() const { return fileName_; }
    size_t objectCount() const { return objects_.size(); }

    struct ComponentDesc {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::unique_ptr<Component> proto;
    };
    struct ObjectDesc {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        bool isTemplate = false;
        Vector3 position{0.f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1.f};
        int parent = -1;
        std::vector<ComponentDesc> components;
    };
    struct Binding {
        int target = -1;  // object index
        std::function<bool(Component*)> accepts;  // component references
        std::function<void(Component*)> bindComponent;
        std::function<void(GameObject*)> bindObject;
        std::string componentType;  // optional: which component of the target
    };

private:
    friend class SceneReader;
    std::string fileName_;
    std::vector<ObjectDesc> objects_;  // depth first, file order; templates after the scene's own objects
    std::vector<Binding> bindings_;
    bool instantiated_ = false;
};

}  // namespace platform
