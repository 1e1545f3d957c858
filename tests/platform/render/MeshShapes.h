#pragma once
// Small procedural meshes for render tests and benchmarks. Faces wind
// clockwise seen from outside, as the renderer expects.

#include <cmath>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace render_test {

// One quad with centre c, outward normal n, and half-extents along the
// viewer's right and up as seen from outside.
inline void addQuad(platform::RenderMeshData& m, glm::vec3 c, glm::vec3 n, glm::vec3 right, glm::vec3 up,
                    glm::vec4 color = glm::vec4(1.0f)) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 corners[4] = {c - right + up, c + right + up, c + right - up, c - right - up};
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uvs[i]);
    m.colors.push_back(color);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Axis-aligned box centred at the origin.
inline platform::RenderMeshData box(glm::vec3 half, glm::vec4 color = glm::vec4(1.0f)) {
  platform::RenderMeshData m;
  const glm::vec3 X(half.x, 0, 0), Y(0, half.y, 0), Z(0, 0, half.z);
  // right = cross(up, -n) for a viewer looking at the face along -n.
  addQuad(m, Z, {0, 0, 1}, -X, Y, color);
  addQuad(m, -Z, {0, 0, -1}, X, Y, color);
  addQuad(m, X, {1, 0, 0}, Z, Y, color);
  addQuad(m, -X, {-1, 0, 0}, -Z, Y, color);
  addQuad(m, Y, {0, 1, 0}, X, Z, color);
  addQuad(m, -Y, {0, -1, 0}, X, -Z, color);
  return m;
}

// A quad facing -Z (towards a camera looking down +Z).
inline platform::RenderMeshData wall(float halfWidth, float halfHeight, glm::vec4 color = glm::vec4(1.0f)) {
  platform::RenderMeshData m;
  addQuad(m, {0, 0, 0}, {0, 0, -1}, {halfWidth, 0, 0}, {0, halfHeight, 0}, color);
  return m;
}

// A flat ground quad facing +Y.
inline platform::RenderMeshData ground(float half, glm::vec4 color = glm::vec4(1.0f)) {
  platform::RenderMeshData m;
  addQuad(m, {0, 0, 0}, {0, 1, 0}, {half, 0, 0}, {0, 0, half}, color);
  return m;
}

// A height-field grid of cells x cells quads, `size` metres wide, origin at its corner.
inline platform::RenderMeshData grid(int cells, float size, glm::vec3 origin, float (*height)(float, float)) {
  platform::RenderMeshData m;
  const float step = size / cells;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      const float wx = origin.x + x * step, wz = origin.z + z * step;
      const float h = height(wx, wz);
      const float dx = height(wx + 0.5f, wz) - height(wx - 0.5f, wz);
      const float dz = height(wx, wz + 0.5f) - height(wx, wz - 0.5f);
      m.positions.push_back({wx, origin.y + h, wz});
      m.normals.push_back(glm::normalize(glm::vec3(-dx, 1.0f, -dz)));
      m.uvs.push_back({x * 0.25f, z * 0.25f});
    }
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
      // Seen from above (+Y), +X right and +Z up the screen: c d / a b, clockwise.
      for (std::uint32_t i : {c, d, b, c, b, a}) m.indices.push_back(i);
    }
  return m;
}

// A UV sphere.
inline platform::RenderMeshData sphere(float radius, int rings, int segments, glm::vec4 color = glm::vec4(1.0f)) {
  platform::RenderMeshData m;
  const float pi = 3.14159265f;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float th = pi * r / rings, ph = 2 * pi * s / segments;
      const glm::vec3 n(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
      m.colors.push_back(color);
    }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t i : {a, b, d, a, d, c}) m.indices.push_back(i);
    }
  return m;
}

}  // namespace render_test
