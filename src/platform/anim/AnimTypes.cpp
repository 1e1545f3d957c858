#include "platform/anim/AnimTypes.h"

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetCache.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/core/Asset.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"

namespace platform {

namespace {
// Animator controllers named by scene files: JSON read through an asset cache.
std::shared_ptr<const AnimatorController> LoadController(AssetCache& cache, const std::string& path,
                                                          std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!cache.ReadFile(path, &bytes, &why)) {
        error = why;  // already names the file
        return nullptr;
    }
    return AnimatorController::ParseText(std::string(bytes.begin(), bytes.end()), path, error);
}
}  // namespace

void RegisterAnimTypes() {
    if (!TypeRegistry::Get().Find("Behaviour")) RegisterCoreTypes();
    RegisterType<Animation, Behaviour>("Animation");
    RegisterType<Animator, Behaviour>("Animator");
    // Models and clips load through the scene-file asset loaders; controllers are ours.
    AssetLoaders::Register<AnimatorController>(
        [](const std::string& path, std::string& error) { return LoadController(DefaultAssetCache::Get(), path, error); });
}

void RegisterAnimAssetLoaders(AssetCache& cache) {
    RegisterAssetLoaders(cache);
    AssetCache* c = &cache;
    AssetLoaders::Register<AnimatorController>(
        [c](const std::string& path, std::string& error) { return LoadController(*c, path, error); });
}

}  // namespace platform
