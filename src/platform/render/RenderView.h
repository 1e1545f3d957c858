#pragma once
// What one camera sees this frame: its matrices, eye, frustum and culling
// mask. The render components cull against it with or without a GPU.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/RenderGeometry.h"

namespace platform {

class Camera;

struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  float farClip = 1000.0f;
  int cullingMask = -1;
  // tan(fov/2) over that of a 60-degree lens: distances times this are how far things look, so
  // a scope's narrow lens keeps the near levels of detail.
  float lensScale = 1.0f;
  // Radians: boxes whose diagonal looks smaller than this are left out (0: none is).
  float smallestAngle = 0.0f;
  std::array<glm::vec4, 6> planes{};  // inside: dot(n, p) + d >= 0

  static RenderView Of(const Camera& camera);
  static RenderView FromMatrices(const glm::mat4& view, const glm::mat4& projection, float farClip = 1000.0f);

  bool Sees(const WorldBounds& box) const;
  // Too small to show from the eye (smallestAngle).
  bool TooSmall(const WorldBounds& box) const;
  bool SeesLayer(int layer) const {
    return layer >= 0 && layer <= 31 && ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u) != 0;
  }
};

}  // namespace platform
