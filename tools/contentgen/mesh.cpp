/*
 * Builds simple solids and edits them as parallel arrays: positions, normals and uvs have one
 * entry per vertex, and indices groups them in threes. A shape usually starts in one of the make
 * functions, is placed with transform() and a matrix from trs(), coloured with paint() and joined
 * to others with append(). The editing methods change the mesh and return it so calls can be
 * chained, while flat() leaves it alone and returns a new one. Paint parts before joining them if
 * they need different colours.
 */
#include "mesh.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace contentgen {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void MeshData::append(const MeshData& o) {
  // Read before the insert, because the other mesh's indices count from its own first vertex.
  // After a box of 24 vertices, index 3 becomes 27.
  uint32_t base = uint32_t(positions.size());
  positions.insert(positions.end(), o.positions.begin(), o.positions.end());
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
  for (uint32_t i : o.indices) indices.push_back(base + i);
}

MeshData& MeshData::transform(const glm::mat4& m) {
  // The inverse transpose keeps normals at right angles to the surface under uneven scaling, where
  // the plain matrix would tilt them. It needs an invertible matrix, so no axis may be scaled to
  // zero.
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& p : positions) p = glm::vec3(m * glm::vec4(p, 1));
  for (auto& v : normals) {
    glm::vec3 t = n * v;
    float l = glm::length(t);
    v = l > 0 ? t / l : glm::vec3(0, 1, 0);
  }
  return *this;
}

MeshData& MeshData::paint(glm::vec2 uv) {
  for (auto& t : uvs) t = uv;
  return *this;
}

// Maps the position along one axis to u between u0 and u1, holding the end values outside lo..hi.
// With lo 0, hi 2, u0 0.25 and u1 0.75, position 0.5 gives t = 0.25 and u = 0.375. lo and hi must
// differ.
MeshData& MeshData::paintAlong(int axis, float lo, float hi, float u0, float u1, float v) {
  for (size_t i = 0; i < positions.size(); ++i) {
    float t = glm::clamp((positions[i][axis] - lo) / (hi - lo), 0.0f, 1.0f);
    uvs[i] = {u0 + (u1 - u0) * t, v};
  }
  return *this;
}

// Gives each triangle three vertices of its own with one shared normal, so edges look hard. The
// vertex count becomes three times the number of triangles kept.
MeshData MeshData::flat() const {
  MeshData out;
  out.positions.reserve(indices.size());
  out.normals.reserve(indices.size());
  out.uvs.reserve(indices.size());
  out.indices.reserve(indices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    glm::vec3 a = positions[ia], b = positions[ib], c = positions[ic];
    glm::vec3 fn = glm::cross(b - a, c - a);
    float len = glm::length(fn);
    if (len < 1e-12f) continue;  // degenerate (a pole of a sphere)
    fn /= len;
    glm::vec3 smooth = normals[ia] + normals[ib] + normals[ic];
    // The cross product depends on the index order, so the stored normals decide which side is
    // outside.
    if (glm::dot(fn, smooth) < 0) fn = -fn;
    uint32_t base = uint32_t(out.positions.size());
    for (uint32_t i : {ia, ib, ic}) {
      out.positions.push_back(positions[i]);
      out.normals.push_back(fn);
      out.uvs.push_back(uvs[i]);
    }
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
  }
  return out;
}

glm::vec3 MeshData::boundsMin() const {
  // Starts at the largest float so that the first vertex replaces it. An empty mesh returns zero
  // instead of this start value.
  glm::vec3 m(std::numeric_limits<float>::max());
  for (auto& p : positions) m = glm::min(m, p);
  return positions.empty() ? glm::vec3(0) : m;
}

glm::vec3 MeshData::boundsMax() const {
  // Uses -max() because min() of a float is the smallest positive number, not the lowest.
  glm::vec3 m(-std::numeric_limits<float>::max());
  for (auto& p : positions) m = glm::max(m, p);
  return positions.empty() ? glm::vec3(0) : m;
}

// size is the full extent, centred on the origin. Each face has its own four vertices, 24 in
// total, so the edges stay sharp.
MeshData makeBox(glm::vec3 size) {
  MeshData m;
  glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto n : axes) {
    // u must not be parallel to the face normal, or the cross product for v would vanish; the top
    // and bottom faces therefore use X.
    glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    uint32_t base = uint32_t(m.positions.size());
    for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
      // The sum has 1 or -1 in each component, a corner of a cube, which h then scales to the box.
      m.positions.push_back((n + u * su + v * sv) * h);
      m.normals.push_back(n);
      m.uvs.push_back({(su + 1) * 0.5f, (sv + 1) * 0.5f});
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

// Stands on y = 0 and grows up to height, which must not be zero. A radius of 0 at one end makes a
// cone.
MeshData makeCylinder(float r0, float r1, float height, int seg, bool caps) {
  MeshData m;
  // Tilts the side normals up when the shape narrows and down when it widens. r0 = 2, r1 = 1 and
  // height 1 give a slope of 1, a normal at 45 degrees.
  float slope = (r0 - r1) / height;
  for (int i = 0; i <= seg; ++i) {
    float a = 2 * kPi * float(i) / float(seg);
    float c = std::cos(a), s = std::sin(a);
    glm::vec3 n = glm::normalize(glm::vec3(c, slope, s));
    m.positions.push_back({r0 * c, 0, r0 * s});
    m.positions.push_back({r1 * c, height, r1 * s});
    m.normals.push_back(n);
    m.normals.push_back(n);
    m.uvs.push_back({float(i) / float(seg), 0});
    m.uvs.push_back({float(i) / float(seg), 1});
  }
  for (int i = 0; i < seg; ++i) {
    uint32_t a = uint32_t(2 * i), b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
  }
  if (caps) {
    for (int cap = 0; cap < 2; ++cap) {
      float r = cap ? r1 : r0;
      // The point of a cone has no area to close.
      if (r <= 0) continue;
      float y = cap ? height : 0;
      glm::vec3 n(0, cap ? 1.f : -1.f, 0);
      // Caps use new vertices, since their normals run along Y and not outward.
      uint32_t centre = uint32_t(m.positions.size());
      m.positions.push_back({0, y, 0});
      m.normals.push_back(n);
      m.uvs.push_back({0.5f, 0.5f});
      for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * float(i) / float(seg);
        m.positions.push_back({r * std::cos(a), y, r * std::sin(a)});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      }
      for (int i = 0; i < seg; ++i)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
    }
  }
  return m;
}

// Rows run from the top pole to the bottom one, each with seg + 1 vertices to close the texture
// seam. Triangles at the poles collapse to a line, which flat() later drops.
MeshData makeEllipsoid(glm::vec3 radii, int rings, int seg) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * float(r) / float(rings);
    for (int i = 0; i <= seg; ++i) {
      float th = 2 * kPi * float(i) / float(seg);
      glm::vec3 d(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      m.positions.push_back(d * radii);
      // Dividing by the radii gives the true normal of a stretched sphere, so no radius may be
      // zero.
      m.normals.push_back(glm::normalize(d / radii));
      m.uvs.push_back({float(i) / float(seg), float(r) / float(rings)});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < seg; ++i) {
      uint32_t a = uint32_t(r * (seg + 1) + i), b = a + 1, c = a + uint32_t(seg + 1), d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

// For ground-like surfaces: each face normal is turned to point up before it is added. The cross
// products are not normalised, so larger triangles weigh more. normals must already be as long as
// positions.
void computeGridNormals(MeshData& m) {
  std::vector<glm::vec3> acc(m.positions.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (n.y < 0) n = -n;
    acc[a] += n;
    acc[b] += n;
    acc[c] += n;
  }
  for (size_t i = 0; i < acc.size(); ++i) {
    float l = glm::length(acc[i]);
    // A vertex that no triangle uses has a zero sum and gets straight up.
    m.normals[i] = l > 0 ? acc[i] / l : glm::vec3(0, 1, 0);
  }
}

glm::quat eulerToQuat(glm::vec3 e) {
  glm::vec3 r = glm::radians(e);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Angles are in degrees. The rightmost factor acts first, so a vector is turned about Z, then X,
  // then Y; another order gives a different pose once two angles are non-zero.
  return qy * qx * qz;
}

glm::mat4 trs(glm::vec3 t, glm::vec3 e, glm::vec3 s) {
  // Scale acts first, then rotation, then translation, so t is not affected by the other two.
  return glm::translate(glm::mat4(1), t) * glm::mat4_cast(eulerToQuat(e)) * glm::scale(glm::mat4(1), s);
}

}  // namespace contentgen
