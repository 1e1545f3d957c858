#include "platform/anim/AnimTypes.h"

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetCache.h"
#include "platform/core/Asset.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Reflect.h"

namespace platform {

void RegisterAnimTypes() {
    if (!TypeRegistry::Get().Find("Behaviour")) RegisterCoreTypes();
    RegisterType<Animation, Behaviour>("Animation");
    RegisterType<Animator, Behaviour>("Animator");
}

void RegisterAnimAssetLoaders(AssetCache& cache) {
    AssetCache* c = &cache;
    AssetLoaders::Register<ModelData>([c](const std::string& path, std::string& error) {
        auto r = c->LoadModel(path);
        error = r.error;
        return r.asset;
    });
    AssetLoaders::Register<AnimationClipData>([c](const std::string& path, std::string& error) {
        auto r = c->LoadAnimationClip(path);
        error = r.error;
        return r.asset;
    });
    AssetLoaders::Register<AnimatorController>(
        [c](const std::string& path, std::string& error) -> std::shared_ptr<const AnimatorController> {
            std::vector<std::uint8_t> bytes;
            std::string why;
            if (!c->ReadFile(path, &bytes, &why)) {
                error = why;  // already names the file
                return nullptr;
            }
            return AnimatorController::ParseText(std::string(bytes.begin(), bytes.end()), path, error);
        });
}

}  // namespace platform
