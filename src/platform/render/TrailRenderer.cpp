/*
 * Records where an object has been and turns that into a ribbon that changes width and colour with
 * age. LateUpdate drops expired points and adds new ones to points_, oldest first. Cull converts
 * them into drawPoints_, newest first, and Draw submits that same list, so Draw needs the Cull of
 * its view to have run just before.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/DynamicDraw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

// The time stamp is taken here, so appending keeps the deque ordered by age, which DropOlderThan
// relies on.
void TrailRenderer::AddPosition(Vector3 p) { points_.push_back({p, Time::time}); }

void TrailRenderer::DropOlderThan(double now) {
  while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time;
  // Runs before the emitting test, so a trail that has stopped emitting still shrinks away.
  DropOlderThan(now);
  if (!emitting) return;
  const Vector3 p = transform()->position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) AddPosition(p);
}

std::vector<LinePoint> TrailRenderer::WorldPoints(double now) const {
  std::vector<LinePoint> out;
  out.reserve(points_.size() + 1);
  // Keeps the division below finite when `time` is zero or negative.
  const float life = std::max(time, 1e-4f);
  auto add = [&](Vector3 p, double born) {
    // With the default 5 s life and widths, a point 2.5 s old gets t = 0.5, so its width is 0.05
    // and its alpha one half.
    const float t = std::clamp(static_cast<float>((now - born) / life), 0.0f, 1.0f);
    LinePoint lp;
    lp.position = p;
    lp.width = glm::mix(startWidth, endWidth, t);
    lp.color = glm::mix(ToVec4(startColor), ToVec4(endColor), t);
    out.push_back(lp);
  };
  // The head follows the object while it still emits.
  if (emitting && isActiveAndEnabled()) {
    const Vector3 head = transform()->position();
    // A head lying on the newest recorded point would add a segment without length, so it is left
    // out.
    if (points_.empty() || glm::distance(points_.back().position, head) > 1e-5f) add(head, now);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->time);
  return out;
}

void TrailRenderer::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(static_cast<Drawable*>(this)); }

void TrailRenderer::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(static_cast<Drawable*>(this));
}

bool TrailRenderer::Cull(const RenderView& view, float& distance) {
  drawPoints_ = WorldPoints(Time::time);
  // A single point makes no segment, and the bounds below need points to enclose.
  if (drawPoints_.size() < 2) return false;
  const WorldBounds b = PointBounds(drawPoints_);
  distance = glm::distance(view.eye, b.center());
  return view.Sees(b);
}

void TrailRenderer::Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) {
  renderer.drawLine(drawPoints_, DynamicMaterial(system, material));
}

}  // namespace platform
