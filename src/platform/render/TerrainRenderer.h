#pragma once
// Draws a height grid as square chunks of chunkCells × chunkCells cells,
// each culled against the camera's frustum. The grid's (0, 0) corner is at
// the object's position; sample (col, row) lies at x = col * sizeX / (countX - 1),
// z = row * sizeZ / (countZ - 1), and each cell splits along the diagonal
// from (col + 1, row) to (col, row + 1), as the physics heightfield does.
//
// The render library does not know the physics terrain: the heights are set
// from code, or fetched through `heightSource`, which the program sets to
// read the physics Terrain on the same object (see TerrainHeights).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class GameObject;

// A height grid; `heights` may share its storage with its owner (an aliasing
// shared_ptr into the physics TerrainData keeps that alive without a copy).
struct TerrainHeights {
  int countX = 0;
  int countZ = 0;
  float sizeX = 0.0f;
  float sizeZ = 0.0f;
  std::shared_ptr<const std::vector<float>> heights;  // countX * countZ, row by row from z = 0

  bool valid() const {
    return countX >= 2 && countZ >= 2 && sizeX > 0.0f && sizeZ > 0.0f && heights &&
           heights->size() == static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ);
  }
  float At(int col, int row) const { return (*heights)[static_cast<std::size_t>(row) * countX + col]; }
};

class TerrainRenderer : public Behaviour, public Drawable {
 public:
  Asset<MaterialData> material;  // none: plain white "lit"
  int chunkCells = 64;
  bool castShadows = true;

  // Asked for heights while this renderer has none (set once by the program).
  static inline std::function<TerrainHeights(GameObject&)> heightSource;

  // False (and logged, naming the object) for a grid that does not add up.
  bool SetHeights(TerrainHeights grid);
  bool SetHeights(int countX, int countZ, float sizeX, float sizeZ, std::vector<float> heights);
  const TerrainHeights& heights() const { return grid_; }

  int chunkCountX() const;
  int chunkCountZ() const;
  int chunkCount() const { return chunkCountX() * chunkCountZ(); }
  WorldBounds chunkBounds(int chunk) const;
  // Chunks `view` sees, in index order (chunk = cz * chunkCountX() + cx).
  std::vector<int> VisibleChunks(const RenderView& view) const;
  // Chunks kept by the last camera that culled it.
  int visibleChunkCount() const { return static_cast<int>(visible_.size()); }
  // The chunk's triangles in the object's space.
  RenderMeshData BuildChunkMesh(int chunk) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override { return false; }
  OpaqueTurn opaqueTurn() const override { return OpaqueTurn::Ground; }
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;
  void DrawShadowCasters(Renderer& renderer, RenderSystem& system) override;
  void ReleaseGpu(Renderer* renderer) override;

  static void Reflect(TypeBuilder<TerrainRenderer>& t) {
    t.field("material", &TerrainRenderer::material)
        .field("chunkCells", &TerrainRenderer::chunkCells)
        .field("castShadows", &TerrainRenderer::castShadows);
  }

 private:
  struct ChunkRange {
    int col0, col1, row0, row1;  // sample ranges, inclusive
    float minY, maxY;
  };
  int cells() const { return chunkCells < 1 ? 1 : chunkCells; }
  ChunkRange Range(int chunk) const;
  void ComputeChunkHeights();
  MeshHandle ChunkMesh(Renderer& renderer, int chunk);
  void ForgetMeshes(Renderer* renderer);

  TerrainHeights grid_;
  int builtCells_ = 0;  // chunkCells the ranges below were made for
  std::vector<ChunkRange> chunks_;
  std::vector<int> visible_;
  std::vector<MeshHandle> meshes_;  // per chunk, made on first draw
  std::uint64_t meshGeneration_ = 0;
};

}  // namespace platform
