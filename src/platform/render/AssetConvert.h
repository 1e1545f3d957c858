#pragma once
// From the asset cache's CPU types to the renderer's. The cache keeps values
// as the files store them: glTF is right-handed with v = 0 at the top of the
// image, while the game is left-handed and the renderer wants clockwise front
// faces with v = 0 at the bottom. Content is written with X mirrored, so
// reading it back means negating X, reversing the winding and flipping v.

#include "platform/assets/CubemapData.h"
#include "platform/assets/MeshData.h"
#include "platform/assets/TextureData.h"
#include "platform/render/RenderTypes.h"

namespace platform {

// An asset mesh (game frame, uv origin top-left) as the renderer draws it (uv origin bottom-left).
RenderMeshData ToRenderMesh(const MeshData& mesh);
// The inverse: a renderer mesh as the asset cache would deliver it (built-in shapes use this
// so that every MeshData, wherever it came from, converts the same way).
MeshData ToAssetMesh(const RenderMeshData& mesh, std::string name = {});

// RGBA8 as is; Gray16 (heightmaps) becomes gray RGBA8.
RenderImage ToRenderImage(const TextureData& texture);
// Empty faces when a face is missing.
RenderCubemapData ToRenderCubemap(const CubemapData& cubemap);

}  // namespace platform
