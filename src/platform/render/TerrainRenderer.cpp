/*
 * Cuts a height grid into chunks and draws those a view can see. Cull fetches heights if there are
 * none, refreshes the chunk ranges if chunkCells changed and leaves the visible indices in
 * visible_; Draw and DrawShadowCasters walk that list, so they depend on a Cull before them. Draw
 * builds a chunk's mesh the first time it is needed and keeps the handle in meshes_ until the
 * grid, the chunk size or the renderer changes. meshGeneration_ tells which renderer generation
 * the handles belong to.
 */
#include "platform/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

// A refused grid leaves the previous one, its ranges and its meshes in place.
bool TerrainRenderer::SetHeights(TerrainHeights grid) {
  if (!grid.valid()) {
    spdlog::error("TerrainRenderer on {}: height grid {}x{} over {}x{} m with {} samples does not add up; not drawn",
                  gameObject() ? gameObject()->name() : std::string("?"), grid.countX, grid.countZ, grid.sizeX,
                  grid.sizeZ, grid.heights ? grid.heights->size() : 0);
    return false;
  }
  // The old meshes hold the old heights, so they go before the grid is replaced; ChunkMesh would
  // otherwise keep returning them.
  ForgetMeshes(RenderSystem::gpu());
  grid_ = std::move(grid);
  ComputeChunkHeights();
  return true;
}

bool TerrainRenderer::SetHeights(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights) {
  return SetHeights(
      TerrainHeights{countX, countZ, sizeX, sizeZ, std::make_shared<const std::vector<float>>(std::move(heights))});
}

int TerrainRenderer::chunkCountX() const {
  // Rounds up so that a partial last chunk counts: 130 samples make 129 cells, and with 64 cells
  // per chunk (129 + 63) / 64 = 3.
  return grid_.valid() ? (grid_.countX - 1 + cells() - 1) / cells() : 0;
}
int TerrainRenderer::chunkCountZ() const {
  return grid_.valid() ? (grid_.countZ - 1 + cells() - 1) / cells() : 0;
}

TerrainRenderer::ChunkRange TerrainRenderer::Range(int chunk) const {
  const int cx = chunk % chunkCountX(), cz = chunk / chunkCountX();
  // Neighbouring chunks share their border samples, which closes the gap between them: with 64
  // cells, chunk 0 spans columns 0 to 64 and chunk 1 spans 64 to 128. The last chunk stops at the
  // grid's edge.
  ChunkRange r{};
  r.col0 = cx * cells();
  r.col1 = std::min(r.col0 + cells(), grid_.countX - 1);
  r.row0 = cz * cells();
  r.row1 = std::min(r.row0 + cells(), grid_.countZ - 1);
  r.minY = r.maxY = grid_.At(r.col0, r.row0);
  for (int row = r.row0; row <= r.row1; ++row)
    for (int col = r.col0; col <= r.col1; ++col) {
      const float h = grid_.At(col, row);
      r.minY = std::min(r.minY, h);
      r.maxY = std::max(r.maxY, h);
    }
  return r;
}

void TerrainRenderer::ComputeChunkHeights() {
  chunks_.clear();
  // Old indices may lie outside the new layout, so they are dropped together with the ranges.
  visible_.clear();
  builtCells_ = cells();
  const int n = chunkCount();
  chunks_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) chunks_.push_back(Range(i));
}

WorldBounds TerrainRenderer::chunkBounds(int chunk) const {
  if (chunk < 0 || chunk >= chunkCount()) return {};
  // The stored range saves scanning the chunk's samples again. It is used only while it was made
  // for the present chunkCells; before Cull has caught up with a change, the range is worked out
  // afresh.
  const ChunkRange r = builtCells_ == cells() && chunk < static_cast<int>(chunks_.size()) ? chunks_[chunk] : Range(chunk);
  const float dx = grid_.sizeX / static_cast<float>(grid_.countX - 1);
  const float dz = grid_.sizeZ / static_cast<float>(grid_.countZ - 1);
  return WorldBounds::Transformed(transform()->localToWorldMatrix(), {r.col0 * dx, r.minY, r.row0 * dz},
                                  {r.col1 * dx, r.maxY, r.row1 * dz});
}

std::vector<int> TerrainRenderer::VisibleChunks(const RenderView& view) const {
  std::vector<int> out;
  for (int i = 0, n = chunkCount(); i < n; ++i)
    if (view.Sees(chunkBounds(i))) out.push_back(i);
  return out;
}

RenderMeshData TerrainRenderer::BuildChunkMesh(int chunk) const {
  RenderMeshData m;
  if (chunk < 0 || chunk >= chunkCount()) return m;
  const ChunkRange r = Range(chunk);
  const float dx = grid_.sizeX / static_cast<float>(grid_.countX - 1);
  const float dz = grid_.sizeZ / static_cast<float>(grid_.countZ - 1);
  const auto h = [&](int col, int row) {
    return grid_.At(std::clamp(col, 0, grid_.countX - 1), std::clamp(row, 0, grid_.countZ - 1));
  };
  const int w = r.col1 - r.col0 + 1;
  for (int row = r.row0; row <= r.row1; ++row)
    for (int col = r.col0; col <= r.col1; ++col) {
      m.positions.push_back({col * dx, grid_.At(col, row), row * dz});
      // Slope from the neighbours (one-sided at the grid's edges).
      const int cl = std::max(col - 1, 0), cr = std::min(col + 1, grid_.countX - 1);
      const int rd = std::max(row - 1, 0), ru = std::min(row + 1, grid_.countZ - 1);
      // Columns cr and cl are two apart inside the grid and one apart at its edge, never zero,
      // because a valid grid has at least two samples a side. A rise of 1 m over 2 m gives sx =
      // 0.5 and the normal (-0.5, 1, 0) before scaling. Neighbours are read past the chunk's
      // border, so adjoining chunks agree on their shared normals.
      const float sx = (h(cr, row) - h(cl, row)) / (static_cast<float>(cr - cl) * dx);
      const float sz = (h(col, ru) - h(col, rd)) / (static_cast<float>(ru - rd) * dz);
      m.normals.push_back(glm::normalize(glm::vec3(-sx, 1.0f, -sz)));
      m.uvs.push_back({col * dx / grid_.sizeX, row * dz / grid_.sizeZ});
    }
  // Clockwise from above, split along (col + 1, row)-(col, row + 1).
  for (int row = 0; row < r.row1 - r.row0; ++row)
    for (int col = 0; col < w - 1; ++col) {
      // With w = 3 the first cell has corners 0, 1, 3 and 4, giving the triangles 0, 3, 1 and 1,
      // 3, 4.
      const std::uint32_t c00 = static_cast<std::uint32_t>(row * w + col), c10 = c00 + 1;
      const std::uint32_t c01 = c00 + static_cast<std::uint32_t>(w), c11 = c01 + 1;
      m.indices.insert(m.indices.end(), {c00, c01, c10, c10, c01, c11});
    }
  return m;
}

void TerrainRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(static_cast<Drawable*>(this)); }

void TerrainRenderer::OnDisable() {
  // There may be no render system left by now, in which case there is nothing to leave. The meshes
  // stay, so enabling the object again need not rebuild them.
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(static_cast<Drawable*>(this));
  visible_.clear();
}

void TerrainRenderer::OnDestroy() { ForgetMeshes(RenderSystem::gpu()); }

bool TerrainRenderer::Cull(const RenderView& view, float& distance) {
  // Tried again on each Cull until a valid grid arrives, so the source may become ready later than
  // this component.
  if (!grid_.valid() && heightSource) {
    TerrainHeights fetched = heightSource(*gameObject());
    if (fetched.valid()) SetHeights(std::move(fetched));
  }
  if (!grid_.valid()) return false;
  if (builtCells_ != cells()) {
    ForgetMeshes(RenderSystem::gpu());
    ComputeChunkHeights();
  }
  // Overwritten for each view, so Draw must follow the Cull of the same view.
  visible_ = VisibleChunks(view);
  distance = 0.0f;
  return !visible_.empty();
}

MeshHandle TerrainRenderer::ChunkMesh(Renderer& renderer, int chunk) {
  if (meshGeneration_ != RenderSystem::gpuGeneration()) {
    ForgetMeshes(nullptr);  // made with a renderer that is gone
    meshGeneration_ = RenderSystem::gpuGeneration();
  }
  // New slots hold empty handles, which mark chunks whose mesh has not been built.
  meshes_.resize(static_cast<std::size_t>(chunkCount()));
  MeshHandle& h = meshes_[static_cast<std::size_t>(chunk)];
  if (!h) h = renderer.createMesh(BuildChunkMesh(chunk), "terrain chunk");
  return h;
}

void TerrainRenderer::Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) {
  const Material& mat = system.MaterialFor(material.ptr);
  const glm::mat4 world = transform()->localToWorldMatrix();
  for (int chunk : visible_)
    if (const MeshHandle h = ChunkMesh(renderer, chunk)) renderer.drawMesh(h, 0, mat, world);
}

// The chunks the cameras saw last frame; meshes are only made while drawing them.
void TerrainRenderer::DrawShadowCasters(Renderer& renderer, RenderSystem& system) {
  // Handles of another generation mean nothing to this renderer; Draw replaces them later.
  if (!castShadows || meshGeneration_ != RenderSystem::gpuGeneration()) return;
  const glm::mat4 world = transform()->localToWorldMatrix();
  for (int chunk : visible_)
    if (static_cast<std::size_t>(chunk) < meshes_.size() && meshes_[static_cast<std::size_t>(chunk)])
      renderer.drawShadowCaster(meshes_[static_cast<std::size_t>(chunk)], 0, world);
}

void TerrainRenderer::ReleaseGpu(Renderer* renderer) { ForgetMeshes(renderer); }

void TerrainRenderer::ForgetMeshes(Renderer* renderer) {
  // Handles are destroyed only by the generation that made them. With a null or newer renderer
  // they are simply forgotten.
  if (renderer && meshGeneration_ == RenderSystem::gpuGeneration())
    for (MeshHandle h : meshes_)
      if (h) renderer->destroy(h);
  meshes_.clear();
}

}  // namespace platform
