#pragma once
// Where a start-up picture is read from: the read-only asset folder, then "/", then the stored
// prefix and the file name joined without a separator (a folder prefix carries its own "/"),
// as a file:/// address off Android. A prefix that would lead the address out of the asset
// folder is refused, so no file elsewhere is ever read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class StartupPicture {
public:
    StartupPicture() = delete;

    // The address as it is built, without any check. A '%' in the prefix stays a '%' on disk.
    static std::string Address(const std::filesystem::path& assetFolder, std::string_view prefix,
                               std::string_view fileName);
    // The address, or nullopt with `error` saying why it is refused.
    static std::optional<std::string> SafeAddress(const std::filesystem::path& assetFolder, std::string_view prefix,
                                                  std::string_view fileName, std::string& error);
};

}  // namespace game
