#pragma once
// A reference to a loaded asset (mesh, texture, sound, ...) as a field of a component.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace platform {

template <class T>
struct Asset {
    std::shared_ptr<const T> ptr;
    std::string path;

    const T* get() const { return ptr.get(); }
    const T* operator->() const { return ptr.get(); }
    const T& operator*() const { return *ptr; }
    explicit operator bool() const { return static_cast<bool>(ptr); }
};

// Loaders by asset type; the asset subsystem registers them. Loaders must be safe to call from the
// scene-loading worker thread.
class AssetLoaders {
public:
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path, std::string& error)>;

    template <class T>
    static void Register(std::function<std::shared_ptr<const T>(const std::string&, std::string&)> fn) {
        Set(std::type_index(typeid(T)), [fn](const std::string& p, std::string& e) -> std::shared_ptr<const void> {
            return fn(p, e);
        });
    }
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<const T>(Load(std::type_index(typeid(T)), path, error));
    }
    // Paths starting with `prefix` go to this loader whatever else is registered for T
    // (built-in meshes and materials, say), so registration order does not matter.
    template <class T>
    static void RegisterPrefix(const std::string& prefix,
                               std::function<std::shared_ptr<const T>(const std::string&, std::string&)> fn) {
        SetPrefix(std::type_index(typeid(T)), prefix,
                  [fn](const std::string& p, std::string& e) -> std::shared_ptr<const void> { return fn(p, e); });
    }
    template <class T>
    static bool Has() {
        return Has(std::type_index(typeid(T)));
    }
    static std::shared_ptr<const void> Load(std::type_index type, const std::string& path, std::string& error);
    static void Set(std::type_index type, Loader loader);
    static void SetPrefix(std::type_index type, const std::string& prefix, Loader loader);
    static bool Has(std::type_index type);
    // An optional kind (a sound, say) that cannot be loaded leaves its field empty with a warning,
    // instead of refusing the scene that names it.
    static void SetOptional(std::type_index type, bool optional);
    static bool IsOptional(std::type_index type);
    static void Clear();
};

}  // namespace platform
