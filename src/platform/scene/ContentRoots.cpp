/*
 * Keeps the process-wide list of content folders and finds files in it. Set replaces the list
 * under a mutex; Resolve copies it under the same mutex and then searches the copy in order, so
 * the lock is not held during disk access.
 */
#include "platform/scene/ContentRoots.h"

#include <mutex>

namespace platform {

namespace {
std::mutex& RootsMutex() {
    // Created on first use, so it is ready even for callers that run during static initialisation.
    static std::mutex m;
    return m;
}
std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> r;
    return r;
}
}  // namespace

void ContentRoots::Set(std::vector<std::filesystem::path> roots) {
    std::lock_guard lock(RootsMutex());
    Roots() = std::move(roots);
}

const std::vector<std::filesystem::path>& ContentRoots::Get() { return Roots(); }

std::optional<std::filesystem::path> ContentRoots::Resolve(const std::string& relative) {
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    // Refuses a ".." part anywhere, even in "a/../b", which would stay inside the root.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::vector<std::filesystem::path> roots;
    {
        std::lock_guard lock(RootsMutex());
        roots = Roots();
    }
    for (const auto& root : roots) {
        // With an error code a missing or unreadable root counts as a miss instead of throwing,
        // and the next root is tried.
        std::error_code ec;
        auto p = root / rel;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace platform
