#pragma once
// One mesh drawn at many places in one instanced draw per submesh (grass,
// bushes, trees). Instances are relative to the object: a list of
// position/rotation/scale from the scene file, or matrices set from code.
// Each camera keeps only the instances between minDistance and cullDistance
// (0: the camera's far plane) whose box is in its frustum. With a cellSize the
// instances are binned into square cells on the object's x/z, and a cell whose
// box is out of view or range is dropped whole before its instances are looked at.
// The sun's shadow map culls the same way against its own frustum, at the
// distances the main camera sees.

#include <utility>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/assets/MeshData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Drawable.h"

namespace platform {

struct MeshInstance {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  glm::mat4 matrix() const;
  static void Reflect(StructFields<MeshInstance>& f);
};

class InstancedMeshRenderer : public Behaviour, public Drawable {
 public:
  Asset<MeshData> mesh;
  std::vector<Asset<MaterialData>> materials;  // per submesh; the last serves the rest
  std::vector<MeshInstance> instances;         // read at creation; SetInstances later
  float cullDistance = 0.0f;
  float minDistance = 0.0f;  // nearer than this a finer level of detail draws instead
  // Both distances scale with the quality level (LodScale): lower quality switches sooner.
  bool lodByQuality = false;
  float cellSize = 0.0f;  // metres; 0: one cell
  // Drawn with the alpha-cutout shader, both faces: impostor cards of distant trees.
  bool cutout = false;
  bool castShadows = true;

  // Distance factor of a quality level (1 at the default, 3).
  static float LodScale(int quality);

  void SetInstances(std::vector<MeshInstance> list);
  // Matrices from code; copies made by Instantiate start from `instances` instead.
  void SetMatrices(std::vector<glm::mat4> localMatrices);
  // Instance matrices relative to the object.
  const std::vector<glm::mat4>& matrices() const { return local_; }
  int instanceCount() const { return static_cast<int>(local_.size()); }

  // World matrices of the instances `view` keeps; returns their count.
  int CullInstances(const RenderView& view, std::vector<glm::mat4>& out) const;
  // Instances kept by the last camera that culled it.
  int visibleInstanceCount() const { return static_cast<int>(visible_.size()); }
  int cellCount() const { return static_cast<int>(cells_.size()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override;
  OpaqueTurn opaqueTurn() const override { return cutout ? OpaqueTurn::Cutout : OpaqueTurn::Cover; }
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;
  void DrawShadowCasters(Renderer& renderer, RenderSystem& system) override;

  static void Reflect(TypeBuilder<InstancedMeshRenderer>& t) {
    t.field("mesh", &InstancedMeshRenderer::mesh)
        .field("materials", &InstancedMeshRenderer::materials)
        .field("instances", &InstancedMeshRenderer::instances)
        .field("cullDistance", &InstancedMeshRenderer::cullDistance)
        .field("minDistance", &InstancedMeshRenderer::minDistance)
        .field("lodByQuality", &InstancedMeshRenderer::lodByQuality)
        .field("cellSize", &InstancedMeshRenderer::cellSize)
        .field("cutout", &InstancedMeshRenderer::cutout)
        .field("castShadows", &InstancedMeshRenderer::castShadows);
  }

 private:
  struct Cell {
    std::vector<int> members;  // indices into local_
    glm::vec3 min{0.0f}, max{0.0f};  // local box of its instances
  };
  void Bin() const;
  bool InReach(const WorldBounds& b, const RenderView& view, float nearest, float farthest) const;

  std::vector<glm::mat4> local_;
  std::vector<glm::mat4> visible_, shadow_;
  mutable std::vector<Cell> cells_;  // binned on first cull
  mutable std::vector<std::pair<float, int>> order_;  // cells in view by distance, kept to spare allocations
  mutable float binnedCellSize_ = -1.0f;
  mutable const MeshData* binnedMesh_ = nullptr;
  bool setByCode_ = false;
};

}  // namespace platform
