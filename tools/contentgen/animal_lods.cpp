#include "animal_lods.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <string>

namespace contentgen {

namespace {

// Parts this small (the eyes) vanish before the stand-in: at that range they are under a pixel.
constexpr size_t kSmallPartTriangles = 150;

MeshData simplified(const MeshData& in, float ratio, bool standIn) {
  const size_t target = std::max<size_t>(3 * 8, size_t(float(in.indices.size()) * ratio) / 3 * 3);
  std::vector<uint32_t> idx(in.indices.size());
  const float* pos = &in.positions[0].x;
  // Relative to the part's size: what a level may move its surface by.
  const float error = standIn ? 0.2f : ratio < 0.2f ? 0.06f : 0.03f;
  size_t n = meshopt_simplify(idx.data(), in.indices.data(), in.indices.size(), pos, in.positions.size(),
                              sizeof(glm::vec3), target, error, 0, nullptr);
  // Creased parts (every face its own vertices) barely shrink with seams kept: the far levels
  // give the seams up where that saves more.
  if (ratio < 0.2f && n > target + target / 2) {
    std::vector<uint32_t> sloppy(in.indices.size());
    const size_t m = meshopt_simplifySloppy(sloppy.data(), in.indices.data(), in.indices.size(), pos,
                                            in.positions.size(), sizeof(glm::vec3), target, error, nullptr);
    if (m >= 3 * 4 && m < n) idx.swap(sloppy), n = m;
  }
  idx.resize(n);
  meshopt_optimizeVertexCache(idx.data(), idx.data(), idx.size(), in.positions.size());
  // Keep only the vertices the simplified faces use, in the order they are first drawn.
  MeshData out;
  std::vector<uint32_t> remap(in.positions.size(), UINT32_MAX);
  for (uint32_t& i : idx) {
    if (remap[i] == UINT32_MAX) {
      remap[i] = uint32_t(out.positions.size());
      out.positions.push_back(in.positions[i]);
      out.normals.push_back(in.normals[i]);
      out.uvs.push_back(in.uvs[i]);
    }
    i = remap[i];
  }
  out.indices = std::move(idx);
  return out;
}

}  // namespace

void addAnimalLods(Model& m, int skipMaterial) {
  const size_t parts = m.nodes.size();
  for (size_t i = 0; i < parts; ++i) {
    if (m.nodes[i].mesh < 0) continue;
    const MeshEntry entry = m.meshes[size_t(m.nodes[i].mesh)];
    if (entry.material == skipMaterial || entry.data.empty()) continue;
    m.nodes[i].maxDrawDistance = kAnimalLods[0].upTo;
    const bool small = entry.data.indices.size() / 3 < kSmallPartTriangles;
    for (size_t l = 1; l < kAnimalLods.size(); ++l) {
      const AnimalLod& lod = kAnimalLods[l];
      const bool standIn = l + 1 == kAnimalLods.size();
      if (standIn && small) break;
      const std::string name = m.nodes[i].name + lod.suffix;
      const bool shadows = m.nodes[i].castShadows;
      const int n = m.addNode(int(i), name);
      Node& node = m.nodes[size_t(n)];
      node.minDrawDistance = kAnimalLods[l - 1].upTo;
      node.maxDrawDistance = lod.upTo;
      node.castShadows = shadows;
      m.setMesh(n, simplified(entry.data, lod.ratio, standIn), entry.material);
    }
  }
}

}  // namespace contentgen
