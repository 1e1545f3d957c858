#pragma once

#include <memory>
#include <string>
#include <utility>

namespace platform {

// Outcome of a load: the shared, immutable asset or the one-line error text
// ("<path>: <reason>"). The error has already been logged when a load fails.
template <class T>
struct AssetResult {
    std::shared_ptr<const T> asset;
    std::string error;

    bool ok() const { return asset != nullptr; }
    explicit operator bool() const { return ok(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }

    static AssetResult Fail(std::string message) {
        AssetResult r;
        r.error = std::move(message);
        return r;
    }
};

}  // namespace platform
