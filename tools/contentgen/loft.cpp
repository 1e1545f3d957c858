/*
 * Builds closed tubes from elliptical rings. A sparse list of keys can first be resampled by
 * smoothRings; makeLoft then adds shrinking end rings, places vertices in a frame carried from
 * ring to ring, and stitches neighbouring rings and two poles into triangles. Triangles are
 * emitted without regard to winding, so orientFaces has to turn them outward, guided by the
 * ellipse normals, before those normals are replaced by averages taken from the faces.
 */
#include "loft.h"

#include <cmath>

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Central difference between the neighbouring rings, one-sided at the two ends. Coincident centres
// give +Z instead of a division by zero.
glm::vec3 tangentAt(const std::vector<Ring>& r, size_t i) {
  const size_t a = i == 0 ? 0 : i - 1, b = i + 1 < r.size() ? i + 1 : i;
  glm::vec3 t = r[b].center - r[a].center;
  const float l = glm::length(t);
  return l > 1e-6f ? t / l : glm::vec3(0, 0, 1);
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes there.
template <class T>
T catmull(T p0, T p1, T p2, T p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

// Needs one normal per position. A degenerate face has a zero cross product and stays as it is.
void orientFaces(MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t& ia = m.indices[t];
    uint32_t& ib = m.indices[t + 1];
    const uint32_t ic = m.indices[t + 2];
    const glm::vec3 fn = glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
    if (glm::dot(fn, m.normals[ia] + m.normals[ib] + m.normals[ic]) < 0) std::swap(ia, ib);
  }
}

// Needs at least two keys and a count of at least two, because both sizes less one are used as
// divisor or range.
std::vector<Ring> smoothRings(const std::vector<Ring>& k, int count) {
  std::vector<Ring> out;
  const int n = int(k.size());
  for (int i = 0; i < count; ++i) {
    const float s = float(i) / float(count - 1) * float(n - 1);
    // Capping the segment lets the last sample end at t = 1 instead of reading past the keys. With
    // 4 keys and count 7, i = 3 gives s = 1.5, segment 1, t = 0.5; i = 6 gives s = 3, segment 2, t
    // = 1.
    const int seg = std::min(n - 2, int(s));
    const float t = s - float(seg);
    const Ring& p0 = k[size_t(std::max(0, seg - 1))];
    const Ring& p1 = k[size_t(seg)];
    const Ring& p2 = k[size_t(seg + 1)];
    const Ring& p3 = k[size_t(std::min(n - 1, seg + 2))];
    Ring r;
    r.center = catmull(p0.center, p1.center, p2.center, p3.center, t);
    // The blend can overshoot below zero between keys, and makeLoft divides by the radii.
    r.rx = std::max(0.002f, catmull(p0.rx, p1.rx, p2.rx, p3.rx, t));
    r.ry = std::max(0.002f, catmull(p0.ry, p1.ry, p2.ry, p3.ry, t));
    out.push_back(r);
  }
  return out;
}

MeshData makeLoft(const std::vector<Ring>& keys, int seg, glm::vec3 up, const LoftUv& uv, int capRings) {
  // Domes: extra rings past each end that shrink like a quarter circle.
  std::vector<Ring> rings;
  std::vector<float> along;  // s for the uv, clamped to the path
  const glm::vec3 t0 = tangentAt(keys, 0), t1 = tangentAt(keys, keys.size() - 1);
  auto dome = [&](const Ring& end, glm::vec3 dir, bool before) {
    std::vector<Ring> d;
    const float depth = 0.8f * std::min(end.rx, end.ry);
    // Runs from the outermost ring inward, the order needed before the first key; the far end
    // reverses it. With capRings = 2 the angles are 60 and 30 degrees, so the radii shrink to 0.5
    // and 0.87 of the end ring.
    for (int i = capRings; i >= 1; --i) {
      const float a = 0.5f * kPi * float(i) / float(capRings + 1);
      Ring r = end;
      r.center = end.center + dir * (depth * std::sin(a));
      r.rx = end.rx * std::cos(a);
      r.ry = end.ry * std::cos(a);
      d.push_back(r);
    }
    if (!before) std::reverse(d.begin(), d.end());
    return d;
  };
  for (const Ring& r : dome(keys.front(), -t0, true)) {
    rings.push_back(r);
    along.push_back(0.0f);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    rings.push_back(keys[i]);
    along.push_back(float(i) / float(keys.size() - 1));
  }
  for (const Ring& r : dome(keys.back(), t1, false)) {
    rings.push_back(r);
    along.push_back(1.0f);
  }

  MeshData m;
  const int n = int(rings.size());
  // Frames: side = up x tangent, carried along so a bending path does not twist.
  glm::vec3 prevSide(1, 0, 0);
  for (int i = 0; i < n; ++i) {
    const glm::vec3 t = tangentAt(rings, size_t(i));
    glm::vec3 side = glm::cross(up, t);
    // Where the path runs parallel to up the cross product vanishes, so the previous side is made
    // perpendicular to the tangent instead.
    if (glm::length(side) < 1e-4f) side = prevSide - t * glm::dot(prevSide, t);
    side = glm::normalize(side);
    prevSide = side;
    const glm::vec3 u = glm::normalize(glm::cross(t, side));
    for (int j = 0; j < seg; ++j) {
      const float a = 2 * kPi * float(j) / float(seg);
      const float c = std::cos(a), s = std::sin(a);
      const Ring& r = rings[size_t(i)];
      m.positions.push_back(r.center + side * (c * r.rx) + u * (s * r.ry));
      // An ellipse's normal divides by the radii where its position multiplies, so neither radius
      // may be zero.
      m.normals.push_back(glm::normalize(side * (c / r.rx) + u * (s / r.ry)));
      m.uvs.push_back(uv(along[size_t(i)], a));
    }
  }
  // The modulo joins the last column to the first without a duplicate seam vertex.
  auto idx = [&](int i, int j) { return uint32_t(i * seg + (j % seg)); };
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j < seg; ++j)
      m.indices.insert(m.indices.end(), {idx(i, j), idx(i + 1, j), idx(i, j + 1), idx(i, j + 1), idx(i + 1, j), idx(i + 1, j + 1)});
  // Poles close the ends.
  for (int end = 0; end < 2; ++end) {
    const Ring& r = rings[end ? size_t(n - 1) : 0];
    const glm::vec3 dir = end ? t1 : -t0;
    const uint32_t pole = uint32_t(m.positions.size());
    m.positions.push_back(r.center + dir * (0.25f * std::min(r.rx, r.ry)));
    m.normals.push_back(dir);
    m.uvs.push_back(uv(float(end), 0.5f * kPi));
    const int ring = end ? n - 1 : 0;
    for (int j = 0; j < seg; ++j) m.indices.insert(m.indices.end(), {pole, idx(ring, j), idx(ring, j + 1)});
  }
  // Smooth normals from the faces where the sweep bends sharply.
  std::vector<glm::vec3> acc(m.positions.size(), glm::vec3(0));
  // Must come before the summing below, since a face wound inward would subtract from its
  // neighbours' normals.
  orientFaces(m);
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // Left unnormalised, so larger faces weigh more.
    const glm::vec3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    acc[a] += f;
    acc[b] += f;
    acc[c] += f;
  }
  for (size_t i = 0; i < acc.size(); ++i) {
    const float l = glm::length(acc[i]);
    // Vertices whose faces cancel out or have no area keep the ellipse normal.
    if (l > 1e-12f) m.normals[i] = acc[i] / l;
  }
  return m;
}

}  // namespace contentgen
