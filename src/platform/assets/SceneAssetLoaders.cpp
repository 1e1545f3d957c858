/*
 * Connects the asset fields of scene files to an asset cache and keeps the process-wide default
 * cache. Registration stores one function per asset type; at each load it asks a source for the
 * cache and calls that cache's quiet load. The source either wraps a cache given by reference or
 * asks DefaultAssetCache, in which case a later swap reaches loaders that are already registered.
 */
#include "platform/assets/SceneAssetLoaders.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Asset.h"
#include "platform/scene/ContentRoots.h"

namespace platform {

// Gives the loads one common shape, cache and path in and AssetResult out, so that Add can take
// each as a plain function. Texture and Heightmap use the same cache call and differ only in the
// Kind they pass.
struct AssetCacheQuietAccess {
    static AssetResult<ModelData> Model(AssetCache& c, const std::string& p) { return c.LoadModelQuiet(p); }
    static AssetResult<MeshData> Mesh(AssetCache& c, const std::string& p) { return c.LoadMeshQuiet(p); }
    static AssetResult<AnimationClipData> Clip(AssetCache& c, const std::string& p) {
        return c.LoadClipQuiet(p);
    }
    static AssetResult<TextureData> Texture(AssetCache& c, const std::string& p) {
        return c.LoadTextureQuiet(p, AssetCache::Kind::Texture);
    }
    static AssetResult<TextureData> Heightmap(AssetCache& c, const std::string& p) {
        return c.LoadTextureQuiet(p, AssetCache::Kind::Heightmap);
    }
    static AssetResult<CubemapData> Cubemap(AssetCache& c, const std::string& p) {
        return c.LoadCubemapQuiet(p);
    }
    static AssetResult<SpriteData> Sprite(AssetCache& c, const std::string& p) {
        return c.LoadSpriteQuiet(p);
    }
    static AssetResult<SoundClipData> Sound(AssetCache& c, const std::string& p) {
        return c.LoadSoundQuiet(p, SampleFormat::Int16);
    }
    static AssetResult<MaterialData> Material(AssetCache& c, const std::string& p) {
        return c.LoadMaterialQuiet(p);
    }
    static AssetResult<FontData> Font(AssetCache& c, const std::string& p) { return c.LoadFontQuiet(p); }
};

namespace {

using CacheSource = std::function<std::shared_ptr<AssetCache>()>;

template <class T, class Load>
void Add(const CacheSource& source, Load load) {
    // The lambda holds its own copies of `source` and `load`, since it outlives this call.
    AssetLoaders::Register<T>(
        [source, load](const std::string& path, std::string& error) -> std::shared_ptr<const T> {
            // This local pointer keeps a shared cache alive until the load is done, even if
            // another thread installs a different one meanwhile.
            std::shared_ptr<AssetCache> cache = source();
            AssetResult<T> r = load(*cache, path);
            if (!r) error = r.error;
            return r.asset;
        });
}

void RegisterWith(const CacheSource& source) {
    using A = AssetCacheQuietAccess;
    Add<ModelData>(source, &A::Model);
    Add<MeshData>(source, &A::Mesh);
    Add<AnimationClipData>(source, &A::Clip);
    Add<TextureData>(source, &A::Texture);
    Add<HeightmapData>(source, [](AssetCache& c, const std::string& p) {
        AssetResult<TextureData> tex = A::Heightmap(c, p);
        if (!tex) return AssetResult<HeightmapData>::Fail(tex.error);
        AssetResult<HeightmapData> r;
        // Wraps the texture pointer the cache returned, so the 16-bit pixels are shared and not
        // copied.
        r.asset = std::make_shared<const HeightmapData>(HeightmapData{tex.asset});
        return r;
    });
    Add<CubemapData>(source, &A::Cubemap);
    Add<SpriteData>(source, &A::Sprite);
    Add<SoundClipData>(source, &A::Sound);
    // The game plays on without a sound it cannot read.
    AssetLoaders::SetOptional(std::type_index(typeid(SoundClipData)), true);
    Add<MaterialData>(source, &A::Material);
    Add<FontData>(source, &A::Font);
}

// `mutex` guards both pointers.
struct DefaultState {
    std::mutex mutex;
    std::shared_ptr<AssetCache> installed;
    std::shared_ptr<AssetCache> automatic;  // follows ContentRoots while nothing is installed
};

// Built on first use, which C++ makes thread-safe, so it also works for calls made during static
// initialisation.
DefaultState& State() {
    static DefaultState s;
    return s;
}

}  // namespace

void RegisterAssetLoaders(AssetCache& cache) {
    AssetCache* c = &cache;
    // The aliasing constructor with an empty owner gives a non-null pointer that owns nothing, so
    // dropping it never deletes the caller's cache.
    RegisterWith([c] { return std::shared_ptr<AssetCache>(std::shared_ptr<AssetCache>{}, c); });
}

void RegisterAssetLoaders() {
    RegisterWith([] { return DefaultAssetCache::Shared(); });
}

std::shared_ptr<AssetCache> DefaultAssetCache::Set(std::shared_ptr<AssetCache> cache) {
    std::shared_ptr<AssetCache> previous;
    {
        DefaultState& s = State();
        std::lock_guard lock(s.mutex);
        // Only an installed cache is returned, so the result is null if the automatic one was in
        // use. Passing the result back to Set restores the earlier state either way.
        previous = std::exchange(s.installed, std::move(cache));
    }
    // Runs after the lock is released. The mutex is not recursive, so a load that reached Shared()
    // while it was held here would deadlock.
    RegisterAssetLoaders();
    return previous;
}

std::shared_ptr<AssetCache> DefaultAssetCache::Set(std::vector<std::filesystem::path> roots) {
    return Set(std::make_shared<AssetCache>(std::move(roots)));
}

std::shared_ptr<AssetCache> DefaultAssetCache::Shared() {
    DefaultState& s = State();
    // Held through the check and the creation, so two threads cannot each build an automatic
    // cache.
    std::lock_guard lock(s.mutex);
    if (s.installed) return s.installed;
    const auto& roots = ContentRoots::Get();
    // Compared on each call, so changed roots take effect at the next load. Callers that still
    // hold the replaced cache keep it alive through their own pointers.
    if (!s.automatic || s.automatic->Roots() != roots) s.automatic = std::make_shared<AssetCache>(roots);
    return s.automatic;
}

}  // namespace platform
