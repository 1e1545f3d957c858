#include "platform/render/InstancedMeshRenderer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

glm::mat4 MeshInstance::matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

void MeshInstance::Reflect(StructFields<MeshInstance>& f) {
  f.field("position", &MeshInstance::position).field("rotation", &MeshInstance::rotation).field("scale", &MeshInstance::scale);
}

void InstancedMeshRenderer::SetInstances(std::vector<MeshInstance> list) {
  instances = std::move(list);
  local_.clear();
  local_.reserve(instances.size());
  for (const MeshInstance& i : instances) local_.push_back(i.matrix());
  setByCode_ = true;
}

void InstancedMeshRenderer::SetMatrices(std::vector<glm::mat4> m) {
  local_ = std::move(m);
  setByCode_ = true;
}

void InstancedMeshRenderer::Awake() {
  if (setByCode_) return;
  local_.clear();
  for (const MeshInstance& i : instances) local_.push_back(i.matrix());
}

int InstancedMeshRenderer::CullInstances(const RenderView& view, std::vector<glm::mat4>& out) const {
  out.clear();
  if (!mesh) return 0;
  const glm::mat4 world = transform()->localToWorldMatrix();
  const float reach = cullDistance > 0.0f ? cullDistance : view.farClip;
  const float reach2 = reach * reach;
  const glm::vec3 lo = mesh->bounds.min, hi = mesh->bounds.max;
  for (const glm::mat4& local : local_) {
    const glm::mat4 m = world * local;
    const WorldBounds b = WorldBounds::Transformed(m, lo, hi);
    const glm::vec3 d = glm::clamp(view.eye, b.min, b.max) - view.eye;  // to the nearest point of the box
    if (glm::dot(d, d) > reach2 || !view.Sees(b)) continue;
    out.push_back(m);
  }
  return static_cast<int>(out.size());
}

bool InstancedMeshRenderer::drawsTransparent() const {
  for (const auto& m : materials)
    if (m && (m->shader == "transparent" || m->shader == "particles" || m->shader == "water")) return true;
  return false;
}

void InstancedMeshRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(static_cast<Drawable*>(this)); }

void InstancedMeshRenderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(static_cast<Drawable*>(this));
  visible_.clear();
}

bool InstancedMeshRenderer::Cull(const RenderView& view, float& distance) {
  distance = glm::distance(view.eye, transform()->position());
  return CullInstances(view, visible_) > 0;
}

void InstancedMeshRenderer::Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) {
  const MeshHandle h = system.MeshFor(mesh.ptr);
  if (!h || visible_.empty()) return;
  for (int i = 0, n = renderer.submeshCount(h); i < n; ++i) {
    std::shared_ptr<const MaterialData> mat;
    if (!materials.empty()) mat = materials[std::min<std::size_t>(static_cast<std::size_t>(i), materials.size() - 1)].ptr;
    renderer.drawMeshInstanced(h, i, system.MaterialFor(mat), visible_);
  }
}

// What the cameras saw last frame casts; vegetation out of view casts no shadow.
void InstancedMeshRenderer::DrawShadowCasters(Renderer& renderer, RenderSystem& system) {
  if (!castShadows || visible_.empty()) return;
  const MeshHandle h = system.MeshFor(mesh.ptr);
  if (!h) return;
  for (int i = 0, n = renderer.submeshCount(h); i < n; ++i) renderer.drawShadowCasterInstanced(h, i, visible_);
}

}  // namespace platform
