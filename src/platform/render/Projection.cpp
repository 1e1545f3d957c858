/*
 * Builds the matrices and planes that cameras, mirrors and the sun's shadow map use, as pure
 * functions without shared state. Planes made by planeFromPointNormal can be carried into another
 * space by transformPlane, then passed to obliqueProjection in view space or reflectionMatrix in
 * world space.
 */
#include "platform/render/Projection.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 perspectiveProjection(float fovYDegrees, float aspect, float nearClip, float farClip) {
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearClip, farClip);
}

glm::mat4 pixelProjection(float width, float height) {
  return glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f);
}

glm::mat4 viewFromTransform(const glm::vec3& position, const glm::quat& rotation) {
  // The conjugate of a unit quaternion is its inverse, hence the normalising first.
  const glm::mat4 r = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  return r * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 viewFromWorldMatrix(const glm::mat4& m) {
  glm::mat4 rigid(1.0f);
  for (int i = 0; i < 3; ++i) rigid[i] = glm::vec4(glm::normalize(glm::vec3(m[i])), 0.0f);
  rigid[3] = m[3];
  return glm::inverse(rigid);
}

glm::vec4 planeFromPointNormal(const glm::vec3& point, const glm::vec3& normal) {
  const glm::vec3 n = glm::normalize(normal);
  // Point (0,2,0) with normal (0,5,0) gives (0,1,0,-2).
  return {n, -glm::dot(n, point)};
}

glm::vec4 transformPlane(const glm::mat4& m, const glm::vec4& plane) {
  // Planes need the inverse transpose; the matrix itself would tilt them wrongly under uneven
  // scale.
  return glm::transpose(glm::inverse(m)) * plane;
}

glm::mat4 obliqueProjection(const glm::mat4& projection, const glm::vec4& plane) {
  // Lengyel's construction for a general projection: the new near plane is the
  // clip plane, the far plane is tilted to pass through the frustum corner
  // opposite the plane so depth precision stays usable.
  const glm::mat4 inv = glm::inverse(projection);
  const glm::vec4 clipPlane = glm::transpose(inv) * plane;
  const glm::vec4 corner(clipPlane.x > 0 ? 1.0f : (clipPlane.x < 0 ? -1.0f : 0.0f),
                         clipPlane.y > 0 ? 1.0f : (clipPlane.y < 0 ? -1.0f : 0.0f), 1.0f, 1.0f);
  const glm::vec4 q = inv * corner;
  glm::mat4 m = projection;
  // glm stores columns, so a row is gathered across all four.
  const glm::vec4 row4(m[0][3], m[1][3], m[2][3], m[3][3]);
  const float denom = glm::dot(plane, q);
  // No scale can be found here, so the ordinary projection is kept.
  if (denom == 0.0f) return projection;
  // The new row plus row4 is a multiple of the plane, which puts clip z = -w exactly on it.
  const glm::vec4 row3 = plane * (2.0f * glm::dot(row4, q) / denom) - row4;
  for (int c = 0; c < 4; ++c) m[c][2] = row3[c];
  return m;
}

// For the plane (0,1,0,-2), y becomes 4 - y, so a point at height 3 lands at 1.
glm::mat4 reflectionMatrix(const glm::vec4& p) {
  glm::mat4 r(1.0f);
  r[0][0] = 1 - 2 * p.x * p.x;
  r[1][0] = -2 * p.x * p.y;
  r[2][0] = -2 * p.x * p.z;
  r[3][0] = -2 * p.x * p.w;
  r[0][1] = -2 * p.y * p.x;
  r[1][1] = 1 - 2 * p.y * p.y;
  r[2][1] = -2 * p.y * p.z;
  r[3][1] = -2 * p.y * p.w;
  r[0][2] = -2 * p.z * p.x;
  r[1][2] = -2 * p.z * p.y;
  r[2][2] = 1 - 2 * p.z * p.z;
  r[3][2] = -2 * p.z * p.w;
  return r;
}

glm::mat4 sunShadowMatrix(const glm::vec3& sunDirection, const glm::vec3& center, float radius) {
  const glm::vec3 dir = glm::normalize(sunDirection);
  // A nearly vertical sun would be parallel to the usual up vector and leave lookAt without a
  // sideways axis.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With radius 40 the eye sits 80 back and the depth reaches 160, so the sphere fills 40 to 120
  // and casters somewhat outside it still fit.
  const glm::mat4 view = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
  const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  return proj * view;
}

}  // namespace platform
