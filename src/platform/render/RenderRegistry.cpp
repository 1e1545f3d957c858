#include "platform/render/RenderRegistry.h"

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderSettings.h"

namespace platform {

namespace {
// AssetLoaders answers this for a type nobody registered a loader for.
bool hasNoLoader(const std::string& error) {
  static const std::string kSuffix = ": no loader for this kind of asset";
  return error.size() >= kSuffix.size() && error.compare(error.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}
}  // namespace

void RegisterRenderTypes() {
  RegisterType<Camera, Behaviour>("Camera");
  RegisterType<MeshRenderer, Behaviour>("MeshRenderer");
  RegisterType<Light, Behaviour>("Light");
  RegisterType<SceneRenderSettings, Component>("SceneRenderSettings");

  // The asset cache's own loaders win when they are registered; the probe
  // names a built-in asset so that a loader that knows them answers quietly.
  std::string error;
  if (!AssetLoaders::Load<MeshData>("builtin/cube", error) && hasNoLoader(error))
    AssetLoaders::Register<MeshData>(LoadMeshAsset);
  error.clear();
  if (!AssetLoaders::Load<MaterialData>("builtin/lit", error) && hasNoLoader(error))
    AssetLoaders::Register<MaterialData>(LoadMaterialAsset);
}

}  // namespace platform
