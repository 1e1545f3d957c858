#include "platform/render/InstancedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/QualitySettings.h"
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

float InstancedMeshRenderer::LodScale(int quality) {
  static constexpr float kScale[6] = {0.5f, 0.65f, 0.8f, 1.0f, 1.25f, 1.5f};
  return kScale[std::clamp(quality, 0, 5)];
}

void InstancedMeshRenderer::SetInstances(std::vector<MeshInstance> list) {
  instances = std::move(list);
  local_.clear();
  local_.reserve(instances.size());
  for (const MeshInstance& i : instances) local_.push_back(i.matrix());
  setByCode_ = true;
  binnedCellSize_ = -1.0f;
}

void InstancedMeshRenderer::SetMatrices(std::vector<glm::mat4> m) {
  local_ = std::move(m);
  setByCode_ = true;
  binnedCellSize_ = -1.0f;
}

void InstancedMeshRenderer::Awake() {
  if (setByCode_) return;
  local_.clear();
  for (const MeshInstance& i : instances) local_.push_back(i.matrix());
  binnedCellSize_ = -1.0f;
}

// Cells and their boxes follow the instances and the mesh's bounds; built again when either changes.
void InstancedMeshRenderer::Bin() const {
  cells_.clear();
  binnedCellSize_ = cellSize;
  if (!mesh) return;
  binnedMesh_ = mesh.get();
  const glm::vec3 lo = mesh->bounds.min, hi = mesh->bounds.max;
  std::map<std::pair<int, int>, std::size_t> index;
  for (int i = 0; i < static_cast<int>(local_.size()); ++i) {
    const glm::mat4& m = local_[static_cast<std::size_t>(i)];
    std::pair<int, int> key{0, 0};
    if (cellSize > 0.0f) key = {static_cast<int>(std::floor(m[3].x / cellSize)), static_cast<int>(std::floor(m[3].z / cellSize))};
    auto [it, fresh] = index.try_emplace(key, cells_.size());
    const WorldBounds b = WorldBounds::Transformed(m, lo, hi);
    if (fresh) cells_.push_back({{}, b.min, b.max});
    Cell& c = cells_[it->second];
    c.members.push_back(i);
    c.min = glm::min(c.min, b.min);
    c.max = glm::max(c.max, b.max);
  }
}

// In the frustum, and its nearest point within [nearest, farthest) as the lens sees it.
bool InstancedMeshRenderer::InReach(const WorldBounds& b, const RenderView& view, float nearest, float farthest) const {
  const glm::vec3 d = (glm::clamp(view.eye, b.min, b.max) - view.eye) * view.lensScale;
  const float d2 = glm::dot(d, d);
  if (d2 >= farthest * farthest || d2 < nearest * nearest) return false;
  return view.Sees(b) && !view.TooSmall(b);
}

int InstancedMeshRenderer::CullInstances(const RenderView& view, std::vector<glm::mat4>& out) const {
  out.clear();
  if (!mesh) return 0;
  if (binnedCellSize_ != cellSize || binnedMesh_ != mesh.get()) Bin();
  const glm::mat4 world = transform()->localToWorldMatrix();
  const float scale = lodByQuality ? LodScale(QualitySettings::GetQualityLevel()) : 1.0f;
  const float farthest = cullDistance > 0.0f ? cullDistance * scale : view.farClip * view.lensScale;
  const float nearest = minDistance * scale;
  const glm::vec3 lo = mesh->bounds.min, hi = mesh->bounds.max;
  // Cells nearest first, so the rasterizer skips what near instances hide of far ones.
  order_.clear();
  for (std::size_t c = 0; c < cells_.size(); ++c) {
    // A cell's box is the union of its instances': if it is out of view or range, so are they.
    // The distance test on the whole box only holds for the far end (its nearest point is nearer
    // than any instance's), so the near end is left to each instance.
    const WorldBounds cb = WorldBounds::Transformed(world, cells_[c].min, cells_[c].max);
    if (!InReach(cb, view, 0.0f, farthest)) continue;
    const glm::vec3 d = glm::clamp(view.eye, cb.min, cb.max) - view.eye;
    order_.push_back({glm::dot(d, d), static_cast<int>(c)});
  }
  std::sort(order_.begin(), order_.end());
  for (const auto& [d2, c] : order_) {
    for (int i : cells_[static_cast<std::size_t>(c)].members) {
      const glm::mat4 m = world * local_[static_cast<std::size_t>(i)];
      if (!InReach(WorldBounds::Transformed(m, lo, hi), view, nearest, farthest)) continue;
      out.push_back(m);
    }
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
    const Material& base = system.MaterialFor(mat);
    if (!cutout) {
      renderer.drawMeshInstanced(h, i, base, visible_);
      continue;
    }
    // The same material and texture as the near meshes, so a change of look reaches both.
    Material card = base;
    card.setShader("cutout");
    card.setFloat("_Cull", 0.0f);
    renderer.drawMeshInstanced(h, i, card, visible_);
  }
}

// Casters inside the shadow map's frustum, at the detail the main camera draws; without one, what
// the cameras saw last.
void InstancedMeshRenderer::DrawShadowCasters(Renderer& renderer, RenderSystem& system) {
  if (!castShadows) return;
  const RenderView* view = system.shadowView();
  if (view) CullInstances(*view, shadow_);
  const std::vector<glm::mat4>& casters = view ? shadow_ : visible_;
  if (casters.empty()) return;
  const MeshHandle h = system.MeshFor(mesh.ptr);
  if (!h) return;
  for (int i = 0, n = renderer.submeshCount(h); i < n; ++i) renderer.drawShadowCasterInstanced(h, i, casters);
}

}  // namespace platform
