#pragma once
// What reading and copying reflected fields need from the scene loader and from Instantiate.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Object;
class Component;
class GameObject;

// Implemented by the scene loader: references are recorded now and bound once every object exists.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    virtual bool ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> bind, std::string& error) = 0;
    virtual bool ReadComponentRef(const nlohmann::json& j, std::function<bool(Component*)> accepts,
                                  std::function<void(Component*)> bind, std::string& error) = 0;
    virtual std::shared_ptr<const void> ReadAsset(const std::string& path, std::type_index type,
                                                  std::string& error) = 0;
};

// Instantiate: maps every object and component of the template to its copy.
struct FieldCopyContext {
    std::unordered_map<const Object*, Object*> remap;
    Object* Map(Object* o) const {
        auto it = remap.find(o);
        return it == remap.end() ? o : it->second;
    }
};

}  // namespace platform
