/*
 * Keeps process-wide tables that map an asset type, or a type plus path prefix, to the function
 * that loads it. One shared mutex guards them all: lookups take it shared, changes take it
 * exclusively.
 */
#include "platform/core/Asset.h"

#include <shared_mutex>
#include <vector>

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
struct PrefixLoader {
    std::type_index type;
    std::string prefix;
    AssetLoaders::Loader loader;
};
std::unordered_map<std::type_index, bool>& Optional() {
    static std::unordered_map<std::type_index, bool> o;
    return o;
}
std::vector<PrefixLoader>& PrefixLoaders() {
    static std::vector<PrefixLoader> l;
    return l;
}
}  // namespace

std::shared_ptr<const void> AssetLoaders::Load(std::type_index type, const std::string& path, std::string& error) {
    Loader loader;
    {
        std::shared_lock lock(LoadersMutex());
        // The loop does not stop at a match, so the last registered prefix that fits wins, not the
        // longest. With "a/b/" registered before "a/", the path "a/b/c" goes to the loader for
        // "a/".
        for (const auto& p : PrefixLoaders())
            if (p.type == type && path.compare(0, p.prefix.size(), p.prefix) == 0) loader = p.loader;
        if (!loader) {
            auto it = Loaders().find(type);
            if (it != Loaders().end()) loader = it->second;
        }
    }
    if (!loader) {
        error = path + ": no loader for this kind of asset";
        return nullptr;
    }
    // Runs on a copy with the lock already released, so a loader may itself load other assets or
    // register loaders without deadlocking.
    return loader(path, error);
}

void AssetLoaders::Set(std::type_index type, Loader loader) {
    std::unique_lock lock(LoadersMutex());
    Loaders()[type] = std::move(loader);
}

// Registering the same type and prefix again swaps the loader but keeps its place in the order
// Load searches.
void AssetLoaders::SetPrefix(std::type_index type, const std::string& prefix, Loader loader) {
    std::unique_lock lock(LoadersMutex());
    for (auto& p : PrefixLoaders())
        if (p.type == type && p.prefix == prefix) {
            p.loader = std::move(loader);
            return;
        }
    PrefixLoaders().push_back({type, prefix, std::move(loader)});
}

void AssetLoaders::SetOptional(std::type_index type, bool optional) {
    std::unique_lock lock(LoadersMutex());
    Optional()[type] = optional;
}

bool AssetLoaders::IsOptional(std::type_index type) {
    std::shared_lock lock(LoadersMutex());
    auto it = Optional().find(type);
    return it != Optional().end() && it->second;
}

// Looks at general loaders only; a type that has just prefix loaders gives false.
bool AssetLoaders::Has(std::type_index type) {
    std::shared_lock lock(LoadersMutex());
    return Loaders().count(type) > 0;
}

void AssetLoaders::Clear() {
    std::unique_lock lock(LoadersMutex());
    Loaders().clear();
    PrefixLoaders().clear();
    Optional().clear();
}

}  // namespace platform
