/*
 * Groups plantings into instanced nodes, and builds the atlas and crossed quads that stand in for
 * plants at a distance. One atlas serves both levels: paletteUv moves a mesh's palette lookup into
 * the top strip, while card points its quads at a slot below it. The painter and card derive the
 * same half width and vertical range from a mesh, so a card fits its picture only when built from
 * the variant that was painted. The painter samples the bare palette, so paint needs meshes whose
 * uvs have not yet gone through paletteUv.
 */
#include "gen_vegetation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

void addInstanced(Model& model, int parent, int material, const std::string& prefix, const std::vector<Species>& species,
                  const std::vector<Planting>& plants, const VegetationLods& lods) {
  for (size_t s = 0; s < species.size(); ++s) {
    const Species& sp = species[s];
    const bool hasFar = !sp.far.empty();
    std::vector<Placement> all;
    for (size_t v = 0; v < sp.variants.size(); ++v) {
      Instancing in;
      in.cellSize = lods.cell;
      // A planting whose species or variant index is out of range matches no pass and is silently
      // dropped.
      for (const Planting& p : plants)
        if (p.species == int(s) && p.variant == int(v)) in.placements.push_back(p.at);
      if (in.placements.empty()) continue;
      // Copied before `in` is moved into the node below; the far level needs the placements of all
      // variants together.
      all.insert(all.end(), in.placements.begin(), in.placements.end());
      int n = model.addNode(parent, prefix + sp.name + "_" + std::to_string(v));
      Node& node = model.nodes[size_t(n)];
      node.maxDrawDistance = lods.nearMax;
      node.castShadows = lods.nearCasts;
      node.instancing = std::move(in);
      model.setMesh(n, sp.variants[v], material);
    }
    if (!hasFar || all.empty()) continue;
    int f = model.addNode(parent, prefix + sp.name + "_far");
    Node& far = model.nodes[size_t(f)];
    // Starts where the variant nodes stop, so both levels must use the same nearMax.
    far.minDrawDistance = lods.nearMax;
    far.maxDrawDistance = lods.farMax;
    far.castShadows = false;
    far.instancing = {std::move(all), lods.cell, sp.farIsCard};
    model.setMesh(f, sp.far, material);
  }
}

glm::vec2 ImpostorAtlas::paletteUv(glm::vec2 uv) const {
  // Keeps one row clear of each strip edge so filtering does not pull in impostor pixels: with 16
  // of 144 rows, v = 0 gives 1/144 and v = 1 gives 15/144.
  return {uv.x, (glm::clamp(uv.y, 0.0f, 1.0f) * float(kPaletteRows - 2) + 1.0f) / float(height())};
}

namespace {

// A side view of `mesh` (looking along +Z) filling a w x h picture: colour from the palette at
// each face's uv, a soft light from above and the viewer's side, alpha the covered share of 2x2
// samples.
void drawSide(Image& out, int x0, int y0, int w, int h, const MeshData& mesh, const Image& palette) {
  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  // Symmetric about the origin and wide enough for both x and z, since card shows this one picture
  // on both quads. The 0.01 floor avoids division by zero.
  const float half = std::max({hi.x, -lo.x, hi.z, -lo.z, 0.01f});
  const float height = std::max(hi.y - lo.y, 0.01f);
  const int sw = w * 2, sh = h * 2;
  // The maximum value doubles as the "nothing drawn here" mark that the downsampling tests.
  std::vector<float> depth(size_t(sw) * size_t(sh), std::numeric_limits<float>::max());
  std::vector<glm::vec3> colour(depth.size(), glm::vec3(0));
  auto toSample = [&](glm::vec3 p) {
    // Row 0 is the top of the mesh, hence hi.y - p.y; z stays in mesh units, smaller being nearer.
    return glm::vec3((p.x + half) / (2 * half) * float(sw), (hi.y - p.y) / height * float(sh), p.z);
  };
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.8f, -0.5f));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    const glm::vec3 a = toSample(mesh.positions[ia]), b = toSample(mesh.positions[ib]), c = toSample(mesh.positions[ic]);
    glm::vec3 n = glm::cross(mesh.positions[ib] - mesh.positions[ia], mesh.positions[ic] - mesh.positions[ia]);
    if (glm::length(n) < 1e-9f) continue;
    n = glm::normalize(n);
    // Vertex normals decide which way the face points, so shading does not depend on winding.
    if (!mesh.normals.empty() && glm::dot(n, mesh.normals[ia]) < 0) n = -n;
    const glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.5f) : mesh.uvs[ia];
    const glm::vec4 p = palette.get(std::clamp(int(uv.x * float(palette.width())), 0, palette.width() - 1),
                                    std::clamp(int(uv.y * float(palette.height())), 0, palette.height() - 1));
    const glm::vec3 shaded = glm::vec3(p) * (0.6f + 0.4f * std::max(glm::dot(n, light), 0.0f));
    // Twice the signed area. Dividing by it makes the weights positive inside for either winding,
    // so back faces are drawn too; triangles seen edge-on are skipped.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-9f) continue;
    const int minX = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))), maxX = std::min(sw - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int minY = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))), maxY = std::min(sh - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t i = size_t(y) * size_t(sw) + size_t(x);
        if (z >= depth[i]) continue;
        depth[i] = z;
        colour[i] = shaded;
      }
  }
  // Down to the slot; holes take the mean colour so mip levels do not darken the edges.
  glm::vec3 mean(0);
  int covered = 0;
  for (size_t i = 0; i < depth.size(); ++i)
    if (depth[i] < std::numeric_limits<float>::max()) mean += colour[i], ++covered;
  mean /= float(std::max(covered, 1));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec3 sum(0);
      int hits = 0;
      for (int k = 0; k < 4; ++k) {
        // k = 0..3 visits the 2x2 block as (0,0), (1,0), (0,1), (1,1).
        const size_t i = size_t(y * 2 + k / 2) * size_t(sw) + size_t(x * 2 + k % 2);
        if (depth[i] == std::numeric_limits<float>::max()) continue;
        sum += colour[i];
        ++hits;
      }
      // Colour averages only the covered samples, so empty ones do not darken it: three hits give
      // their mean with alpha 0.75.
      out.set(x0 + x, y0 + y, glm::vec4(hits ? sum / float(hits) : mean, float(hits) / 4.0f));
    }
}

}  // namespace

Image ImpostorAtlas::paint(const Image& palette, const std::vector<Species>& species) const {
  Image img(width(), height());
  for (int y = 0; y < kPaletteRows; ++y)
    for (int x = 0; x < width(); ++x)
      img.set(x, y, palette.get(x * palette.width() / width(), y * palette.height() / kPaletteRows));
  // Slots without a species, or whose species has no variants, are not painted.
  for (int s = 0; s < slots && s < int(species.size()); ++s)
    if (!species[size_t(s)].variants.empty())
      drawSide(img, s * kSlotWidth, kPaletteRows, kSlotWidth, kSlotHeight, species[size_t(s)].variants.front(), palette);
  return img;
}

MeshData ImpostorAtlas::card(const MeshData& mesh, int slot) const {
  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  const float half = std::max({hi.x, -lo.x, hi.z, -lo.z, 0.01f});
  // Inset by half a pixel to stay off the neighbouring slot: slot 1 of 2 runs from 64.5/128 to
  // 127.5/128.
  const float u0 = (float(slot * kSlotWidth) + 0.5f) / float(width()), u1 = (float((slot + 1) * kSlotWidth) - 0.5f) / float(width());
  const float vTop = (float(kPaletteRows) + 0.5f) / float(height()), vBottom = (float(height()) - 0.5f) / float(height());
  MeshData m;
  for (int q = 0; q < 2; ++q) {
    const glm::vec3 across = q == 0 ? glm::vec3(half, 0, 0) : glm::vec3(0, 0, half);
    const uint32_t base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {glm::vec3(0, lo.y, 0) - across, glm::vec3(0, lo.y, 0) + across,
                                           glm::vec3(0, hi.y, 0) + across, glm::vec3(0, hi.y, 0) - across});
    m.uvs.insert(m.uvs.end(), {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}});
    for (int k = 0; k < 4; ++k) m.normals.push_back({0, 1, 0});
    // `base` offsets the second quad past the first, giving 4, 6, 5, 4, 7, 6.
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return m;
}

}  // namespace contentgen
