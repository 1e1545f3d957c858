/*
 * Registers the render components with the reflection system under their text names, then sets up
 * how mesh and material paths are loaded. Paths starting with "builtin/" get their own loaders,
 * while the general loaders are filled in last and just where none is present. An application with
 * its own general loader must therefore register it before this call for the check to see it.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTintEffect.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MatchLens.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderSettings.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

void RegisterRenderTypes() {
  RegisterType<Camera, Behaviour>("Camera");
  RegisterType<MeshRenderer, Behaviour>("MeshRenderer");
  RegisterType<Light, Behaviour>("Light");
  RegisterType<MatchLens, Behaviour>("MatchLens");
  // Registered on Component rather than Behaviour, unlike its neighbours; the second argument has
  // to be a base the type really has.
  RegisterType<SceneRenderSettings, Component>("SceneRenderSettings");
  RegisterType<ColorTintEffect, Behaviour>("ColorTintEffect");
  RegisterType<LineRenderer, Behaviour>("LineRenderer");
  RegisterType<TrailRenderer, Behaviour>("TrailRenderer");
  RegisterType<ParticleSystem, Behaviour>("ParticleSystem");
  RegisterType<InstancedMeshRenderer, Behaviour>("InstancedMeshRenderer");
  RegisterType<TerrainRenderer, Behaviour>("TerrainRenderer");

  // Built-in shapes and materials answer their own names; other paths go to whatever loader
  // the asset side registered, or to ours when there is none.
  AssetLoaders::RegisterPrefix<MeshData>("builtin/", [](const std::string& p, std::string& e) { return BuiltinMesh(p, e); });
  AssetLoaders::RegisterPrefix<MaterialData>("builtin/",
                                             [](const std::string& p, std::string& e) { return BuiltinMaterial(p, e); });
  // Meshes and materials are checked separately, so replacing one loader leaves the default for
  // the other.
  if (!AssetLoaders::Has<MeshData>()) AssetLoaders::Register<MeshData>(LoadMeshAsset);
  if (!AssetLoaders::Has<MaterialData>()) AssetLoaders::Register<MaterialData>(LoadMaterialAsset);
}

}  // namespace platform
