#pragma once
// Small geometric value types of the render components.

#include <glm/glm.hpp>

namespace platform {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box in world space.
struct WorldBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(glm::vec3 p) const { return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max)); }
  // The box around `local` after the affine transform `m`.
  static WorldBounds Transformed(const glm::mat4& m, glm::vec3 localMin, glm::vec3 localMax) {
    const glm::vec3 c = glm::vec3(m * glm::vec4((localMin + localMax) * 0.5f, 1.0f));
    const glm::vec3 e = (localMax - localMin) * 0.5f;
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 r(0.0f);
    for (int i = 0; i < 3; ++i) r += glm::abs(a[i]) * e[i];
    return {c - r, c + r};
  }
};

}  // namespace platform
