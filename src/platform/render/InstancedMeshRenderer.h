#pragma once
// One mesh drawn at many places in one instanced draw per submesh (grass,
// bushes, trees). Instances are relative to the object: a list of
// position/rotation/scale from the scene file, or matrices set from code.
// Each camera keeps only the instances within cullDistance (0: the camera's
// far plane) whose box is in its frustum.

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
  bool castShadows = true;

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

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override;
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;
  void DrawShadowCasters(Renderer& renderer, RenderSystem& system) override;

  static void Reflect(TypeBuilder<InstancedMeshRenderer>& t) {
    t.field("mesh", &InstancedMeshRenderer::mesh)
        .field("materials", &InstancedMeshRenderer::materials)
        .field("instances", &InstancedMeshRenderer::instances)
        .field("cullDistance", &InstancedMeshRenderer::cullDistance)
        .field("castShadows", &InstancedMeshRenderer::castShadows);
  }

 private:
  std::vector<glm::mat4> local_;
  std::vector<glm::mat4> visible_;
  bool setByCode_ = false;
};

}  // namespace platform
