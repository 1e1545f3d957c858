/*
 * Gives per-frame geometry its bounding box and its material, with one shared plain material when
 * no asset is set.
 */
#include "platform/render/DynamicDraw.h"

#include <algorithm>
#include <limits>

#include "platform/render/RenderSystem.h"

namespace platform {

WorldBounds PointBounds(std::span<const LinePoint> points) {
  if (points.empty()) return {};
  // Starts inverted so the first point sets both corners. A point of width 0.2 reaches 0.1 along
  // each axis; negative widths count as zero.
  WorldBounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (const LinePoint& p : points) {
    const glm::vec3 r(std::max(p.width, 0.0f) * 0.5f);
    b.min = glm::min(b.min, p.position - r);
    b.max = glm::max(b.max, p.position + r);
  }
  return b;
}

const Material& DynamicMaterial(RenderSystem& system, const Asset<MaterialData>& asset) {
  if (asset) return system.MaterialFor(asset.ptr);
  static const Material plain = [] {
    Material m("particles");
    m.setColor("_Color", glm::vec4(1.0f));
    return m;
  }();
  return plain;
}

}  // namespace platform
