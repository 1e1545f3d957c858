#include "platform/render/AssetConvert.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// Asset meshes are already in the game's frame (the decoder converts them); only the texture
// origin differs: asset uvs start at the top-left, the renderer's at the bottom-left.
template <class From, class To>
void copyStreams(const From& in, To& out) {
  out.positions = in.positions;
  out.normals = in.normals;
  out.uvs = in.uvs;
  out.colors = in.colors;
  out.indices = in.indices;
  for (auto& uv : out.uvs) uv.y = 1.0f - uv.y;
}
}  // namespace

RenderMeshData ToRenderMesh(const MeshData& mesh) {
  RenderMeshData out;
  copyStreams(mesh, out);
  out.joints = mesh.joints;
  out.weights = mesh.weights;
  // All white is what the renderer assumes without colours: no stream to copy and fetch.
  if (std::all_of(out.colors.begin(), out.colors.end(), [](const glm::vec4& c) { return c == glm::vec4(1.0f); }))
    out.colors.clear();
  out.submeshes.reserve(mesh.submeshes.size());
  for (const auto& s : mesh.submeshes) out.submeshes.push_back({s.indexStart, s.indexCount});
  return out;
}

MeshData ToAssetMesh(const RenderMeshData& mesh, std::string name) {
  MeshData out;
  out.name = std::move(name);
  copyStreams(mesh, out);
  const std::size_t n = out.positions.size();
  // The cache always fills every stream; do the same.
  if (out.normals.size() != n) out.normals.assign(n, glm::vec3(0, 1, 0));
  if (out.uvs.size() != n) out.uvs.assign(n, glm::vec2(0, 1));
  if (out.colors.size() != n) out.colors.assign(n, glm::vec4(1.0f));
  if (mesh.submeshes.empty()) {
    out.submeshes.push_back({0, static_cast<std::uint32_t>(out.indices.size()), -1});
  } else {
    for (const auto& s : mesh.submeshes) out.submeshes.push_back({s.firstIndex, s.indexCount, -1});
  }
  out.ComputeBounds();
  return out;
}

RenderImage ToRenderImage(const TextureData& texture) {
  RenderImage out;
  out.width = texture.width;
  out.height = texture.height;
  const std::size_t n = static_cast<std::size_t>(std::max(0, texture.width)) * std::max(0, texture.height);
  if (texture.format == PixelFormat::RGBA8) {
    out.pixels = texture.pixels;
  } else {
    out.pixels.resize(n * 4);
    for (std::size_t i = 0; i < n && i < texture.pixels16.size(); ++i) {
      const auto v = static_cast<std::uint8_t>(texture.pixels16[i] >> 8);
      out.pixels[i * 4 + 0] = out.pixels[i * 4 + 1] = out.pixels[i * 4 + 2] = v;
      out.pixels[i * 4 + 3] = 255;
    }
  }
  if (out.pixels.size() != n * 4) out = {};  // damaged data draws as "no texture"
  return out;
}

RenderCubemapData ToRenderCubemap(const CubemapData& cubemap) {
  RenderCubemapData out;
  for (int i = 0; i < 6; ++i)
    if (cubemap.faces[i]) out.faces[i] = ToRenderImage(*cubemap.faces[i]);
  return out;
}

}  // namespace platform
