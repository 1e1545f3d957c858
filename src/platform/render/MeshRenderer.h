#pragma once
// Draws a mesh with one material per submesh (the last material serves any
// submesh beyond the list; no material draws plain white "lit").
// The render system culls it per camera, calls OnWillRenderObject on its
// object's components for every camera that sees it, and OnBecameInvisible
// once no camera does.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/assets/MeshData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/RenderGeometry.h"
#include "platform/render/SkinPose.h"

namespace platform {

class RenderTexture;

class MeshRenderer : public Behaviour {
 public:
  Asset<MeshData> mesh;  // "models/x.gltf#Name" or "builtin/cube"
  std::vector<Asset<MaterialData>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  // Drawn only while the camera is at least min and less than max metres from the bounds
  // (0 max: no limit), as a 60-degree lens sees it: a zoomed lens brings far things near, so a
  // scope still gets the near detail. Levels of detail are renderers with adjoining ranges.
  float minDrawDistance = 0.0f;
  float maxDrawDistance = 0.0f;

  const Asset<MaterialData>* material() const { return materials.empty() ? nullptr : &materials.front(); }
  void SetMaterial(Asset<MaterialData> m);

  // A render texture for a texture property of this renderer's materials only (a mirror's
  // "_ReflectionTex"); the shared material assets stay as they are. Null removes it.
  void SetRenderTexture(const std::string& property, std::shared_ptr<RenderTexture> texture);
  const std::map<std::string, std::shared_ptr<RenderTexture>>& renderTextures() const { return renderTextures_; }

  // Seen by any camera in the last rendered frame.
  bool isVisible() const { return visible_; }
  // The mesh's box in world space (a point at the position without a mesh).
  WorldBounds bounds() const;
  // Whether it draws for an eye at `eye` whose lens makes distances `lensScale` times as long
  // (tan of half its field of view over tan 30 degrees).
  bool DrawsAt(glm::vec3 eye, const WorldBounds& bounds, float lensScale) const;

  // A skinned mesh's joint palette in this frame's pose: its joints are found by path below the
  // object's parent (the animal's root). 0 joints, drawn as bound, when the mesh is rigid or a
  // joint is missing.
  std::size_t SkinPalette(std::span<glm::mat4> out);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("minDrawDistance", &MeshRenderer::minDrawDistance)
        .field("maxDrawDistance", &MeshRenderer::maxDrawDistance);
  }

 private:
  friend class RenderSystem;
  bool visible_ = false;
  std::map<std::string, std::shared_ptr<RenderTexture>> renderTextures_;
  std::uint64_t seenSerial_ = 0;
  SkinPose skin_;
  bool skinMissing_ = false;
};

}  // namespace platform
