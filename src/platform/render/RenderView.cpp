/*
 * Turns a camera's matrices into an eye and six frustum planes, then tests world boxes against
 * them. Of builds on FromMatrices, then replaces the eye and planes with the ones the camera
 * reports. Sees and TooSmall are independent tests: a box can pass one and fail the other.
 */
#include "platform/render/RenderView.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace platform {

namespace {

// Gribb-Hartmann planes of a GL clip-space matrix; inside is n.p + d >= 0.
std::array<glm::vec4, 6> planesOf(const glm::mat4& m) {
  // glm stores columns first, so row i gathers element i of each column.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

}  // namespace

RenderView RenderView::FromMatrices(const glm::mat4& view, const glm::mat4& projection, float farClip) {
  RenderView v;
  v.view = view;
  v.projection = projection;
  v.viewProjection = projection * view;
  v.eye = glm::vec3(glm::inverse(view)[3]);
  v.farClip = farClip;
  v.planes = planesOf(v.viewProjection);
  return v;
}

RenderView RenderView::Of(const Camera& camera) {
  RenderView v = FromMatrices(camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.farClipPlane);
  v.eye = camera.cameraPosition();
  v.cullingMask = camera.cullingMask;
  v.lensScale = camera.distanceScale();
  // The planes come from the camera's culling matrix, which replaces those of the drawing
  // matrices.
  v.planes = planesOf(camera.cullingMatrix());
  v.smallestAngle = camera.smallestAngle;
  return v;
}

bool RenderView::TooSmall(const WorldBounds& b) const {
  if (smallestAngle <= 0.0f) return false;
  // Distance to the nearest point of the box; from inside it is 0, so the box is kept.
  const float d = glm::distance(glm::clamp(eye, b.min, b.max), eye);
  return glm::length(b.size()) < d * smallestAngle;
}

bool RenderView::Sees(const WorldBounds& b) const {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The corner furthest along the normal: if even that is outside, so is the whole box.
    const glm::vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(n, far) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace platform
