#include "platform/core/Asset.h"

#include <shared_mutex>

namespace platform {

namespace {
std::shared_mutex& LoadersMutex() {
    static std::shared_mutex m;
    return m;
}
std::unordered_map<std::type_index, AssetLoaders::Loader>& Loaders() {
    static std::unordered_map<std::type_index, AssetLoaders::Loader> l;
    return l;
}
}  // namespace

std::shared_ptr<const void> AssetLoaders::Load(std::type_index type, const std::string& path, std::string& error) {
    Loader loader;
    {
        std::shared_lock lock(LoadersMutex());
        auto it = Loaders().find(type);
        if (it != Loaders().end()) loader = it->second;
    }
    if (!loader) {
        error = path + ": no loader for this kind of asset";
        return nullptr;
    }
    return loader(path, error);
}

void AssetLoaders::Set(std::type_index type, Loader loader) {
    std::unique_lock lock(LoadersMutex());
    Loaders()[type] = std::move(loader);
}

void AssetLoaders::Clear() {
    std::unique_lock lock(LoadersMutex());
    Loaders().clear();
}

}  // namespace platform
