// Smooth closed tubes: rings swept along a path, domed shut at both ends. Animal bodies, necks,
// limbs, tails and horns are built from these so their normals run smooth where they are round.
#pragma once

#include <functional>
#include <vector>

#include "mesh.h"

namespace contentgen {

// One cross-section: an ellipse around `center`, `rx` across the path's side axis, `ry` along
// its up axis (the path's normal nearest `up` of the loft).
struct Ring {
  glm::vec3 center{0};
  float rx = 0.1f, ry = 0.1f;
};

// Maps (s along the path 0..1, angle around in radians, 0 = side, pi/2 = up) to a texture point.
using LoftUv = std::function<glm::vec2(float s, float angle)>;

// Sweeps the rings (at least two) with `segments` vertices around and closes both ends with a
// dome of `capRings` rings (0: a flat end point). Normals are smooth, winding faces outward.
MeshData makeLoft(const std::vector<Ring>& rings, int segments, glm::vec3 up, const LoftUv& uv, int capRings = 2);

// Resamples keyed rings (at s = 0..1 along their list) into `count` rings with a smooth
// Catmull-Rom blend of centres and radii.
std::vector<Ring> smoothRings(const std::vector<Ring>& keys, int count);

// Points the faces of a mesh outward: a face whose winding disagrees with its vertex normals flips.
void orientFaces(MeshData& m);

}  // namespace contentgen
