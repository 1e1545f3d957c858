#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/assets/AssetCache.h"
#include "platform/assets/HeightmapData.h"

namespace platform {

// Lets scene and prefab files name assets in Asset<T> fields ({"asset": "path"}) for
// MeshData ("x.gltf#Mesh"), ModelData, AnimationClipData ("x.gltf#Clip"), TextureData (RGBA8),
// HeightmapData (Gray16), CubemapData (a folder), SpriteData, SoundClipData (int16),
// MaterialData and FontData. A failed load logs nothing here: the scene refuses the file in
// its own error line, which carries the asset's "<path>: <reason>".
//
// This form binds the loaders to `cache`, which must outlive them (until another
// RegisterAssetLoaders call or AssetLoaders::Clear()).
void RegisterAssetLoaders(AssetCache& cache);
// This form loads through whatever DefaultAssetCache holds at the time of each load.
void RegisterAssetLoaders();

// The process's asset cache. The program and the tests set it with the content roots;
// setting it also registers the scene-file loaders against it. Safe from any thread.
class DefaultAssetCache {
public:
    // Installs `cache` (null returns to the automatic one) and returns the previous one.
    static std::shared_ptr<AssetCache> Set(std::shared_ptr<AssetCache> cache);
    // A fresh cache over `roots`, installed.
    static std::shared_ptr<AssetCache> Set(std::vector<std::filesystem::path> roots);
    // The installed cache. Until one is installed, a cache over ContentRoots::Get() is made,
    // and made again whenever those roots change.
    static std::shared_ptr<AssetCache> Shared();
    static AssetCache& Get() { return *Shared(); }
};

}  // namespace platform
