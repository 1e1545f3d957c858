/*
 * Turns a list of positions into world-space ribbon points and hands them to the renderer. Cull
 * and Draw each rebuild the points and nothing is cached, so edits to positions, widths or colours
 * show at the next draw.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/DynamicDraw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

std::vector<LinePoint> LineRenderer::WorldPoints() const {
  std::vector<LinePoint> out;
  out.reserve(positions.size());
  const glm::mat4 world = useWorldSpace ? glm::mat4(1.0f) : transform()->localToWorldMatrix();
  const std::size_t n = positions.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 to 1 by index, not by length: five points get 0, 0.25, 0.5, 0.75 and 1 however
    // far apart they lie. A single point gets 0, which avoids dividing by zero.
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    LinePoint p;
    p.position = glm::vec3(world * glm::vec4(positions[i], 1.0f));
    p.width = glm::mix(startWidth, endWidth, t);
    p.color = glm::mix(ToVec4(startColor), ToVec4(endColor), t);
    out.push_back(p);
  }
  return out;
}

WorldBounds LineRenderer::bounds() const { return PointBounds(WorldPoints()); }

void LineRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(static_cast<Drawable*>(this)); }

void LineRenderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(static_cast<Drawable*>(this));
}

bool LineRenderer::Cull(const RenderView& view, float& distance) {
  // Fewer than two points make no segment, and distance is then left unset.
  if (positions.size() < 2) return false;
  const WorldBounds b = bounds();
  distance = glm::distance(view.eye, b.center());
  return view.Sees(b);
}

void LineRenderer::Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) {
  const std::vector<LinePoint> points = WorldPoints();
  renderer.drawLine(points, DynamicMaterial(system, material));
}

}  // namespace platform
