/*
 * Gives a mesh its place in the world: the box around it, the distances at which it draws, and the
 * joint matrices of a skinned body. The renderer is on the render system's list between OnEnable
 * and OnDisable. Skin binding waits for the first SkinPalette call and is kept while it matches
 * the mesh.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/AssetConvert.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"

namespace platform {

void MeshRenderer::SetRenderTexture(const std::string& property, std::shared_ptr<RenderTexture> texture) {
  if (texture)
    renderTextures_[property] = std::move(texture);
  else
    renderTextures_.erase(property);
}

void MeshRenderer::SetMaterial(Asset<MaterialData> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials.front() = std::move(m);
}

WorldBounds MeshRenderer::bounds() const {
  const glm::mat4& world = transform()->localToWorldMatrix();
  if (!mesh) {
    const glm::vec3 p(world[3]);
    return {p, p};
  }
  MeshData::Bounds b = mesh->bounds;
  if (mesh->skinned()) {
    // The bones move the body off its bound pose (a corpse lies on its side): a cube about the
    // bound box's centre as wide as its longest side holds it turned any way.
    const glm::vec3 c = b.Center(), s = b.Size();
    // A box of 1 x 2 x 4 gives half = 2, so a cube 4 wide on the same centre.
    const float half = 0.5f * std::max({s.x, s.y, s.z});
    b.min = c - glm::vec3(half);
    b.max = c + glm::vec3(half);
  }
  return WorldBounds::Transformed(world, b.min, b.max);
}

bool MeshRenderer::DrawsAt(glm::vec3 eye, const WorldBounds& b, float lensScale) const {
  if (minDrawDistance <= 0.0f && maxDrawDistance <= 0.0f) return true;
  // An eye inside the box is at distance 0; with lensScale 0.5 one 30 m away counts as 15. The
  // upper end is exclusive, so of two ranges meeting at 20 only the farther draws at exactly 20.
  const float d = glm::distance(eye, glm::clamp(eye, b.min, b.max)) * lensScale;
  return d >= minDrawDistance && (maxDrawDistance <= 0.0f || d < maxDrawDistance);
}

std::size_t MeshRenderer::SkinPalette(std::span<glm::mat4> out) {
  if (!mesh || !mesh->skinned()) return 0;
  if (!skin_.BoundTo(*mesh.ptr)) {
    const Transform* t = transform();
    const Transform* skeleton = t->parent() ? t->parent() : t;
    if (!skin_.Bind(*skeleton, *mesh.ptr)) {
      // Binding is tried again on each call, but the warning is logged once per renderer.
      if (!skinMissing_) spdlog::warn("render: {}: the skinned mesh's joints are not all below {}; drawn as bound", gameObject()->name(), skeleton->gameObject()->name());
      skinMissing_ = true;
      return 0;
    }
  }
  return skin_.Palette(transform()->localToWorldMatrix(), out);
}

void MeshRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(this); }

void MeshRenderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(this);
}

}  // namespace platform
