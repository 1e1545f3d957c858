#pragma once
// Where content files are looked up: the authored content folder first, then the generated one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ContentRoots {
public:
    static void Set(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Get();
    // The file for a relative content path, or nothing when no root has it or the path leaves the roots.
    static std::optional<std::filesystem::path> Resolve(const std::string& relative);
};

}  // namespace platform
