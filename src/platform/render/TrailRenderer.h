#pragma once
// A ribbon behind a moving object (tracer rounds, thrown flares). Each
// LateUpdate it records the object's position once it has moved
// minVertexDistance from the last point; points older than `time` seconds
// (scaled time) drop off the tail. The newest end has startWidth/startColor,
// and the ribbon fades towards endWidth/endColor with age.

#include <deque>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class TrailRenderer : public Behaviour, public Drawable {
 public:
  float time = 5.0f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  Asset<MaterialData> material;

  // Recorded points, oldest first (the object's current position is not one of them).
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
  void AddPosition(Vector3 worldPosition);
  void Clear() { points_.clear(); }
  // The ribbon from the object back to the oldest point, as of time `now`.
  std::vector<LinePoint> WorldPoints(double now) const;

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override { return true; }
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;

  static void Reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("material", &TrailRenderer::material)
        .method("Clear", &TrailRenderer::Clear);
  }

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  void DropOlderThan(double now);

  std::deque<Point> points_;
  std::vector<LinePoint> drawPoints_;  // built in Cull, drawn in Draw
};

}  // namespace platform
