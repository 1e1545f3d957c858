#pragma once
// A camera-facing ribbon through a list of points (sight lines, laser
// guides, cables). Width and colour run from the first point to the last.
// Points are world positions, or local to the object when useWorldSpace is off.
// Without a material it draws unlit white through the particles shader.

#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class LineRenderer : public Behaviour, public Drawable {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  Asset<MaterialData> material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  void SetPosition(int index, Vector3 p);
  // The ribbon's points in world space, with their widths and colours.
  std::vector<LinePoint> WorldPoints() const;
  WorldBounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override { return true; }
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;

  static void Reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("material", &LineRenderer::material);
  }
};

}  // namespace platform
