#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/assets/AssetResult.h"
#include "platform/assets/ModelData.h"
#include "platform/assets/TextureData.h"

namespace platform {

// Turns glTF 2.0 (text or binary) into ModelData, checking every index and
// byte range before it is used.
class GltfDecoder {
public:
    // Deepest bracket nesting of the JSON accepted (tinygltf recurses into "extras").
    static constexpr size_t kMaxNestingDepth = 256;

    // Loads an external image by its content-relative path (the cache, so
    // textures are shared with everything else).
    using TextureLoader = std::function<AssetResult<TextureData>(const std::string& path)>;

    // `path` is the file's content-relative path; `root` the content root it
    // was found in. External buffers must lie inside that root.
    static bool Decode(const std::uint8_t* data, size_t size, const std::string& path,
                       const std::filesystem::path& root, const TextureLoader& loadTexture, ModelData* out,
                       std::string* reason);
    // Meshes, nodes and clips from glTF's right-handed frame into the game's left-handed one.
    static void ToGameFrame(ModelData& model);
    static void AttachSkins(ModelData& model);
};

}  // namespace platform
