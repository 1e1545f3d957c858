// Low-poly mesh building: primitives with outward normals, transformed and
// appended into one mesh; flat shading gives the faceted look.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <vector>

namespace contentgen {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  // A skinned mesh's influences: up to four joints (into its skin's list) per vertex, weights
  // summing to one. Empty for a rigid mesh.
  std::vector<glm::u8vec4> joints;
  std::vector<glm::vec4> weights;

  bool empty() const { return indices.empty(); }
  void append(const MeshData& other);
  // Applies a transform (normals use its inverse transpose).
  MeshData& transform(const glm::mat4& m);
  // Sets every uv to one point (a palette cell).
  MeshData& paint(glm::vec2 uv);
  // Maps u along an axis between lo and hi into [u0, u1], v fixed: stripes.
  MeshData& paintAlong(int axis, float lo, float hi, float u0, float u1, float v);
  // Unshares vertices so each face has its own normal, oriented outward
  // (agreeing with the smooth normals the primitive gave).
  MeshData flat() const;
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
};

MeshData makeBox(glm::vec3 size);
// Along +Y from 0 to height; radii at bottom and top; segments around.
MeshData makeCylinder(float rBottom, float rTop, float height, int segments, bool caps = true);
MeshData makeEllipsoid(glm::vec3 radii, int rings, int segments);
// Grid in the XZ plane, (nx+1)*(nz+1) vertices; height(i, j) gives y.
template <class F>
MeshData makeGrid(int nx, int nz, float sx, float sz, F height, glm::vec2 uvScale = {1, 1}) {
  MeshData m;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      float x = sx * float(i) / float(nx), z = sz * float(j) / float(nz);
      m.positions.push_back({x, height(i, j), z});
      m.normals.push_back({0, 1, 0});
      m.uvs.push_back({uvScale.x * float(i) / float(nx), uvScale.y * float(j) / float(nz)});
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      uint32_t a = uint32_t(j * (nx + 1) + i), b = a + 1, c = a + uint32_t(nx + 1), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}
// Smooth normals from faces (for terrain-like grids), pointing to +Y side.
void computeGridNormals(MeshData& m);

glm::mat4 trs(glm::vec3 t, glm::vec3 eulerDeg = {0, 0, 0}, glm::vec3 s = {1, 1, 1});
// q = qY * qX * qZ from Euler degrees (x pitch, y yaw, z roll).
glm::quat eulerToQuat(glm::vec3 eulerDeg);

}  // namespace contentgen
