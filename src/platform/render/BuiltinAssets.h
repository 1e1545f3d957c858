#pragma once
// Shapes and plain materials that need no file, addressed like assets:
//   meshes     "builtin/cube" (1 m, centred), "builtin/sphere" (0.5 m radius),
//              "builtin/quad" (1 m, facing -Z), "builtin/plane" (10 m, facing +Y)
//   materials  "builtin/lit", "builtin/unlit", optionally with a colour:
//              "builtin/lit#6b8e23" (hex rrggbb or rrggbbaa)
// Meshes come in the file frame like everything the asset cache gives, so
// ToRenderMesh treats them the same.

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/MaterialData.h"
#include "platform/assets/MeshData.h"

namespace platform {

bool IsBuiltinAsset(std::string_view path);
// Null and a reason when `path` names no built-in asset.
std::shared_ptr<const MeshData> BuiltinMesh(std::string_view path, std::string& error);
std::shared_ptr<const MaterialData> BuiltinMaterial(std::string_view path, std::string& error);

// Loaders of MeshData and MaterialData for scene fields: built-in names, then
// the asset cache over the content roots. Registered by RegisterRenderTypes
// only when no other loader is registered for those types.
std::shared_ptr<const MeshData> LoadMeshAsset(const std::string& path, std::string& error);
std::shared_ptr<const MaterialData> LoadMaterialAsset(const std::string& path, std::string& error);

}  // namespace platform
