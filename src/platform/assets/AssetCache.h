#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/AnimationClipData.h"
#include "platform/assets/AssetResult.h"
#include "platform/assets/CubemapData.h"
#include "platform/assets/FontData.h"
#include "platform/assets/MaterialData.h"
#include "platform/assets/MeshData.h"
#include "platform/assets/ModelData.h"
#include "platform/assets/SoundClipData.h"
#include "platform/assets/SpriteData.h"
#include "platform/assets/TextureData.h"

namespace platform {

// CPU-side cache of decoded assets, addressed by content-relative paths that
// are looked up in the content roots in order (the first root holding the
// file wins). Assets are immutable and shared; the cache keeps each one until
// ReleaseUnreferenced() finds no other holder.
//
// Every call may be made from any thread. Concurrent loads of the same asset
// decode it once; the other callers wait for that decode and get the same
// pointer. A failed load logs exactly one error line ("<path>: <reason>"),
// returns that text and is not cached, so a later call tries again.
class AssetCache {
public:
    struct CacheStats {
        size_t cached = 0;    // decoded assets held
        size_t loading = 0;   // decodes in progress
        size_t decodes = 0;   // successful decodes so far
        size_t hits = 0;      // loads served from the cache or a decode in progress
        size_t failures = 0;  // failed decodes so far
        size_t bytes = 0;     // approximate payload of the cached assets
    };

    // False in a run that draws nothing (no GPU): colour images are checked and keep their size but
    // not their pixels, which only a GPU copy reads. Heightmaps always keep theirs. Set before loading.
    static inline bool colourPixels = true;

    explicit AssetCache(std::vector<std::filesystem::path> roots);
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // Where a content-relative file lives, or nullopt (with *reason) when the
    // path is refused or no root has it.
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string* reason = nullptr) const;
    bool Exists(std::string_view path) const { return Resolve(path).has_value(); }
    // The raw bytes of a content file, uncached and without logging (scene and
    // prefab files, build.json).
    bool ReadFile(std::string_view path, std::vector<std::uint8_t>* bytes, std::string* error) const;

    AssetResult<ModelData> LoadModel(std::string_view path);
    // "file.gltf#Name": the mesh of that name (or, failing that, the mesh of the
    // node of that name). Without a fragment, the file's only mesh. The pointer
    // shares ownership with its model.
    AssetResult<MeshData> LoadMesh(std::string_view address);
    // "file.gltf#Clip": the clip of that name; without a fragment, the only clip.
    AssetResult<AnimationClipData> LoadAnimationClip(std::string_view address);
    // PNG or JPEG as RGBA8.
    AssetResult<TextureData> LoadTexture(std::string_view path);
    // 16-bit grayscale PNG (terrain heights).
    AssetResult<TextureData> LoadHeightmap(std::string_view path);
    // A folder holding px, nx, py, ny, pz, nz .png.
    AssetResult<CubemapData> LoadCubemap(std::string_view folder);
    // A whole image as a sprite, pivot in the centre.
    AssetResult<SpriteData> LoadSprite(std::string_view path);
    AssetResult<SoundClipData> LoadSound(std::string_view path, SampleFormat format = SampleFormat::Int16);
    AssetResult<MaterialData> LoadMaterial(std::string_view path);
    AssetResult<FontData> LoadFont(std::string_view path);

    // Decodes PNG or JPEG bytes that did not come from the content roots
    // (pictures fetched at run time). Not cached; `name` labels errors.
    static AssetResult<TextureData> LoadTextureFromMemory(const std::uint8_t* data, size_t size,
                                                          std::string_view name);

    // One mesh or clip of a loaded model, sharing ownership with it (what
    // LoadMesh and LoadAnimationClip return); null for a bad index.
    static std::shared_ptr<const MeshData> MeshOf(const std::shared_ptr<const ModelData>& model, int index);
    static std::shared_ptr<const AnimationClipData> ClipOf(const std::shared_ptr<const ModelData>& model,
                                                           int index);

    // Frees every cached asset that nothing outside the cache holds (also
    // those only held by other freed assets, such as a material's textures)
    // and returns how many were freed.
    size_t ReleaseUnreferenced();
    CacheStats Stats() const;

private:
    // Scene-file loaders use the quiet loads: the scene reports the failure in its own error line.
    friend struct AssetCacheQuietAccess;
    enum class Kind { Model, Texture, Heightmap, Cubemap, Sprite, Sound16, SoundFloat, Material, Font };
    struct Erased {
        std::shared_ptr<const void> asset;
        std::string error;
    };
    struct Entry {
        std::shared_future<Erased> future;
        bool ready = false;
        size_t bytes = 0;
        int waiters = 0;  // callers still to copy the result; release leaves the entry alone until then
    };
    using Key = std::pair<Kind, std::string>;

    template <class T, class Decode>
    AssetResult<T> GetOrLoad(Kind kind, std::string_view path, Decode&& decode);

    // The quiet forms return errors without logging; nested loads use them so
    // one failure gives one line.
    AssetResult<ModelData> LoadModelQuiet(std::string_view path);
    AssetResult<MeshData> LoadMeshQuiet(std::string_view address);
    AssetResult<AnimationClipData> LoadClipQuiet(std::string_view address);
    AssetResult<TextureData> LoadTextureQuiet(std::string_view path, Kind kind);
    AssetResult<CubemapData> LoadCubemapQuiet(std::string_view folder);
    AssetResult<SpriteData> LoadSpriteQuiet(std::string_view path);
    AssetResult<SoundClipData> LoadSoundQuiet(std::string_view path, SampleFormat format);
    AssetResult<MaterialData> LoadMaterialQuiet(std::string_view path);
    AssetResult<FontData> LoadFontQuiet(std::string_view path);

    bool ReadResolved(const std::string& normalized, std::vector<std::uint8_t>* bytes,
                      std::filesystem::path* root, std::string* reason) const;

    std::vector<std::filesystem::path> roots_;
    mutable std::mutex mutex_;
    std::map<Key, std::shared_ptr<Entry>> entries_;
    size_t decodes_ = 0;
    size_t hits_ = 0;
    size_t failures_ = 0;
};

}  // namespace platform
