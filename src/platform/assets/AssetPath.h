#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A content-relative asset address: "models/animals/deer.gltf#Head" splits into
// file "models/animals/deer.gltf" and fragment "Head".
class AssetPath {
public:
    // Cleans a relative path ("./a//b" -> "a/b"). Refuses empty paths, absolute
    // paths, backslashes and any ".." segment; on refusal returns nullopt and
    // sets *reason.
    static std::optional<std::string> Normalize(std::string_view path, std::string* reason);

    // Splits at the first '#'. The fragment is empty when there is none.
    static void Split(std::string_view address, std::string* file, std::string* fragment);

    // Resolves a file-relative reference (a glTF image URI, possibly with
    // "../" and %XX escapes) against a normalized folder. Refuses anything that
    // climbs above the content root, absolute paths and URIs with a scheme.
    static std::optional<std::string> Join(std::string_view folder, std::string_view reference,
                                           std::string* reason);

    // Folder part of a normalized path ("a/b/c.gltf" -> "a/b", "c.gltf" -> "").
    static std::string Folder(std::string_view path);
};

}  // namespace platform
