/*
 * Supplies the world box and distance test for one mesh, and registers the component with the
 * render system while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/AssetConvert.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"

namespace platform {

// A null texture removes the override for that property.
void MeshRenderer::SetRenderTexture(const std::string& property, std::shared_ptr<RenderTexture> texture) {
  if (texture)
    renderTextures_[property] = std::move(texture);
  else
    renderTextures_.erase(property);
}

// Replaces only the first material; the others stay.
void MeshRenderer::SetMaterial(Asset<MaterialData> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials.front() = std::move(m);
}

WorldBounds MeshRenderer::bounds() const {
  const glm::mat4& world = transform()->localToWorldMatrix();
  // Without a mesh the box shrinks to a point at the object's origin.
  if (!mesh) {
    const glm::vec3 p(world[3]);
    return {p, p};
  }
  const MeshData::Bounds b = mesh->bounds;
  return WorldBounds::Transformed(world, b.min, b.max);
}

bool MeshRenderer::DrawsAt(glm::vec3 eye, const WorldBounds& b, float lensScale) const {
  if (minDrawDistance <= 0.0f && maxDrawDistance <= 0.0f) return true;
  // Measured to the box's nearest point, so an eye inside gets 0. With a lensScale of 0.25, a box
  // 100 away counts as 25.
  const float d = glm::distance(eye, glm::clamp(eye, b.min, b.max)) * lensScale;
  // The near limit is included and the far one excluded, so two detail levels sharing a limit
  // don't both draw at it.
  return d >= minDrawDistance && (maxDrawDistance <= 0.0f || d < maxDrawDistance);
}

void MeshRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(this); }

void MeshRenderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

}  // namespace platform
