/*
 * Builds low-poly scenery meshes from boxes, cylinders and ellipsoids, and the palette image that
 * colours them. A maker creates its parts, points their uvs at palette cells, moves them into
 * place, appends them to one mesh and returns the result of flat(). Colour therefore lives only in
 * the palette, and the same mesh turns wintry when the snow image is used. Makers that take an Rng
 * advance it, so adding a draw in one shifts what later calls on the same generator get.
 */
#include "shapes.h"

#include <cmath>

namespace contentgen {

// Gives the centre of cell c: cell 3 has u = 56/128 = 0.4375. A whole part samples this one point,
// eight texels from the neighbouring cells, so texture filtering does not mix in their colours.
glm::vec2 sceneryCell(int c) { return {(float(c) * 16.0f + 8.0f) / 128.0f, 0.5f}; }

Image sceneryPalette(bool snow) {
  // Entries in both tables follow the order of SceneryCell, so a new or moved enum value needs the
  // same change in each. The image width of 128 is likewise eight cells of 16.
  const glm::vec3 forest[kSceneryCells] = {{.38f, .25f, .14f}, {.13f, .30f, .12f}, {.30f, .48f, .18f},
                                           {.45f, .44f, .42f}, {.42f, .20f, .12f}, {.55f, .40f, .24f},
                                           {.35f, .36f, .38f}, {.32f, .50f, .16f}};
  const glm::vec3 winter[kSceneryCells] = {{.30f, .22f, .15f}, {.55f, .62f, .60f}, {.85f, .90f, .93f},
                                           {.62f, .64f, .68f}, {.90f, .92f, .95f}, {.48f, .38f, .28f},
                                           {.40f, .42f, .45f}, {.86f, .89f, .93f}};
  Image img(128, 16);
  for (int c = 0; c < kSceneryCells; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        float g = 0.94f + 0.12f * hashFloat(c * 16 + x, y, snow ? 9u : 8u);
        // The clamp matters for the bright winter colours: a grain factor of 1.06 would take 0.95
        // to 1.007.
        img.set(c * 16 + x, y, glm::vec4(glm::clamp((snow ? winter : forest)[c] * g, 0.0f, 1.0f), 1));
      }
  return img;
}

namespace {
MeshData painted(MeshData m, int c) { return m.paint(sceneryCell(c)); }
// Random vertex jitter, the same for shared positions, for a hand-made look.
void jitter(MeshData& m, Rng& rng, float amount) {
  for (auto& p : m.positions) {
    // The offset is computed from the position rounded to thousandths, so duplicate vertices at
    // one corner move together. Independent random offsets would pull them apart and open seams
    // between faces.
    float n = hashFloat(int(std::lround(p.x * 1000)), int(std::lround(p.z * 1000 + p.y * 733)), 3u) - 0.5f;
    p += glm::vec3(n, n * 0.5f, -n) * amount;
  }
  (void)rng;
}
}  // namespace

MeshData makeConifer(Rng& rng, float h) {
  MeshData m = painted(makeCylinder(h * 0.035f, h * 0.025f, h * 0.3f, 5), kWood);
  int tiers = 3 + rng.rangeInt(0, 2);
  for (int t = 0; t < tiers; ++t) {
    // Tiers climb and shrink together. With h = 10 and three tiers the cones sit at 2.0, 4.17 and
    // 6.33 with radii 2.8, 2.24 and 1.68; each is 3.8 tall, so it overlaps the one above and
    // leaves no gap.
    float y = h * (0.2f + 0.65f * float(t) / float(tiers));
    float r = h * 0.28f * (1.0f - 0.6f * float(t) / float(tiers));
    MeshData cone = makeCylinder(r, 0.0f, h * 0.38f, 7);
    cone.transform(trs({0, y, 0}, {0, rng.range(0, 60), 0}));
    m.append(painted(cone, t % 2 ? kLeafLight : kLeafDark));
  }
  return m.flat();
}

MeshData makeBroadleaf(Rng& rng, float h) {
  MeshData m = painted(makeCylinder(h * 0.05f, h * 0.03f, h * 0.55f, 6), kWood);
  for (int i = 0; i < 3; ++i) {
    MeshData crown = makeEllipsoid(glm::vec3(h * rng.range(0.22f, 0.3f), h * rng.range(0.18f, 0.24f), h * rng.range(0.22f, 0.3f)), 4, 7);
    crown.transform(trs({rng.range(-0.1f, 0.1f) * h, h * (0.62f + 0.12f * float(i)), rng.range(-0.1f, 0.1f) * h}));
    m.append(painted(crown, i == 1 ? kLeafDark : kLeafLight));
  }
  // Runs once trunk and crowns are in one mesh, so the trunk is roughened too. The amount scales
  // with h, which keeps small and tall trees equally uneven.
  jitter(m, rng, h * 0.03f);
  return m.flat();
}

MeshData makePine(Rng& rng, float h) {
  // A tall bare trunk under a narrow crown of two or three foliage clusters.
  MeshData m = painted(makeCylinder(h * 0.03f, h * 0.02f, h * 0.7f, 5), kWood);
  int tiers = 2 + rng.rangeInt(0, 2);
  for (int t = 0; t < tiers; ++t) {
    // Clusters start at 0.55h and 0.69h and are 0.22h tall, so neighbours overlap by 0.08h and the
    // lowest one hides the top of the trunk, which ends at 0.7h.
    float y = h * (0.55f + 0.14f * float(t));
    float r = h * 0.17f * (1.0f - 0.25f * float(t));
    MeshData cone = makeCylinder(r, r * 0.15f, h * 0.22f, 6);
    cone.transform(trs({rng.range(-0.03f, 0.03f) * h, y, rng.range(-0.03f, 0.03f) * h}, {0, rng.range(0, 60), 0}));
    m.append(painted(cone, t % 2 ? kLeafDark : kLeafLight));
  }
  return m.flat();
}

// Takes no Rng, so far copies of one size and cell are identical. The caller chooses the cell to
// match the near shape.
MeshData makeBlobFar(float s, int cell) {
  MeshData m = makeEllipsoid(glm::vec3(s * 0.5f, s * 0.4f, s * 0.5f), 3, 5);
  m.transform(trs({0, s * 0.3f, 0}));
  return painted(m, cell).flat();
}

MeshData makeRock(Rng& rng, float s) {
  MeshData m = makeEllipsoid({s * rng.range(0.8f, 1.2f), s * rng.range(0.5f, 0.8f), s * rng.range(0.8f, 1.2f)}, 4, 6);
  // Jitter comes before the turn and lift, so the dents depend on the rolled proportions and not
  // on the random yaw.
  jitter(m, rng, s * 0.35f);
  m.transform(trs({0, s * 0.2f, 0}, {0, rng.range(0, 360), 0}));
  return painted(m, kRock).flat();
}

MeshData makeBush(Rng& rng, float s) {
  MeshData m;
  for (int i = 0; i < 3; ++i) {
    MeshData b = makeEllipsoid(glm::vec3(s * rng.range(0.4f, 0.6f)), 3, 6);
    b.transform(trs({rng.range(-0.3f, 0.3f) * s, s * 0.35f, rng.range(-0.3f, 0.3f) * s}));
    m.append(painted(b, i ? kLeafLight : kLeafDark));
  }
  jitter(m, rng, s * 0.1f);
  return m.flat();
}

MeshData makeGrassTuft(Rng& rng, float s) {
  MeshData m;
  for (int k = 0; k < 3; ++k) {
    MeshData blade = makeCylinder(s * 0.08f, 0.0f, s * rng.range(0.7f, 1.2f), 3, false);
    blade.transform(trs({rng.range(-0.2f, 0.2f) * s, 0, rng.range(-0.2f, 0.2f) * s}, {rng.range(-20, 20), 0, rng.range(-20, 20)}));
    m.append(painted(blade, kGrass));
  }
  return m.flat();
}

MeshData makeHutWalls(glm::vec3 size) {
  MeshData m;
  float t = 0.15f;
  MeshData back = makeBox({size.x, size.y, t});
  back.transform(trs({0, size.y * 0.5f, -size.z * 0.5f}));
  m.append(back);
  for (float sx : {-1.0f, 1.0f}) {
    MeshData side = makeBox({t, size.y, size.z});
    side.transform(trs({sx * size.x * 0.5f, size.y * 0.5f, 0}));
    m.append(side);
    // Front wall with a door gap in the middle.
    MeshData front = makeBox({size.x * 0.35f, size.y, t});
    // A front piece covers 0.15 to 0.5 of the width on its side, which leaves a door 0.3 wide in
    // the middle. For a width of 4 the pieces run from 0.6 to 2.0 and the gap is 1.2. The lintel
    // closes the top quarter of that gap.
    front.transform(trs({sx * size.x * 0.325f, size.y * 0.5f, size.z * 0.5f}));
    m.append(front);
  }
  MeshData lintel = makeBox({size.x * 0.3f, size.y * 0.25f, t});
  lintel.transform(trs({0, size.y * 0.875f, size.z * 0.5f}));
  m.append(lintel);
  return painted(m, kPlank).flat();
}

MeshData makeHutRoof(glm::vec3 size) {
  MeshData m;
  // The roof rises half the wall height over half the width, and the factor turns radians into
  // degrees for trs. A hut 4 wide and 2.4 high gets about 31 degrees.
  float slope = std::atan2(size.y * 0.5f, size.x * 0.5f) * 57.29578f;
  float half = std::sqrt(size.x * size.x * 0.25f + size.y * size.y * 0.25f) + 0.3f;
  for (float sx : {-1.0f, 1.0f}) {
    MeshData p = makeBox({half, 0.08f, size.z + 0.6f});
    // The panel is centred on the midpoint of its slope, so the extra 0.3 of length is shared
    // between eave and ridge. The sign of the tilt makes both panels rise towards the middle.
    p.transform(trs({sx * size.x * 0.25f, size.y + size.y * 0.25f, 0}, {0, 0, -sx * slope}));
    m.append(p);
  }
  return painted(m, kRoof).flat();
}

MeshData makeFence(float length) {
  MeshData m;
  // At least two posts, because the spacing below divides by posts - 1. A length of 5 gives three,
  // at -2.5, 0 and 2.5.
  int posts = std::max(2, int(length / 2.0f) + 1);
  for (int i = 0; i < posts; ++i) {
    MeshData p = makeBox({0.1f, 1.1f, 0.1f});
    p.transform(trs({-length * 0.5f + length * float(i) / float(posts - 1), 0.55f, 0}));
    m.append(p);
  }
  for (float y : {0.45f, 0.85f}) {
    MeshData rail = makeBox({length, 0.08f, 0.05f});
    rail.transform(trs({0, y, 0}));
    m.append(rail);
  }
  return painted(m, kWood).flat();
}

MeshData makeBarrel() {
  MeshData m = makeCylinder(0.3f, 0.3f, 0.9f, 10);
  MeshData belly = makeCylinder(0.33f, 0.33f, 0.5f, 10, false);
  belly.transform(trs({0, 0.2f, 0}));
  m = painted(m, kPlank);
  m.append(painted(belly, kPlank));
  // The hoops sit just above and below the belly, which spans 0.2 to 0.7; at that height their
  // radius of 0.315 stands clear of the 0.3 body.
  for (float y : {0.12f, 0.78f}) {
    MeshData hoop = makeCylinder(0.315f, 0.315f, 0.05f, 10, false);
    hoop.transform(trs({0, y, 0}));
    m.append(painted(hoop, kMetal));
  }
  return m.flat();
}

MeshData makePlank(float length) { return painted(makeBox({0.25f, 0.04f, length}), kPlank).transform(trs({0, 0.02f, 0})).flat(); }

MeshData makeCrate(float s) {
  MeshData m = painted(makeBox(glm::vec3(s)), kPlank);
  m.transform(trs({0, s * 0.5f, 0}));
  return m.flat();
}

MeshData makeBridge(float length, float width) {
  MeshData m;
  // Planks 0.26 deep at a pitch of 0.3 leave gaps of 0.04. The origin is at deck level, with the
  // beams hanging below it, so place the bridge by its deck and not by its foot.
  int planks = int(length / 0.3f);
  for (int i = 0; i < planks; ++i) {
    MeshData p = makeBox({width, 0.06f, 0.26f});
    p.transform(trs({0, 0.0f, -length * 0.5f + 0.15f + 0.3f * float(i)}));
    m.append(painted(p, kPlank));
  }
  for (float sx : {-1.0f, 1.0f}) {
    MeshData beam = makeBox({0.15f, 0.2f, length});
    beam.transform(trs({sx * width * 0.45f, -0.12f, 0}));
    m.append(painted(beam, kWood));
    MeshData rail = makeBox({0.08f, 0.08f, length});
    rail.transform(trs({sx * width * 0.5f, 0.9f, 0}));
    m.append(painted(rail, kWood));
    for (int i = 0; i <= int(length / 2.0f); ++i) {
      MeshData post = makeBox({0.1f, 0.95f, 0.1f});
      post.transform(trs({sx * width * 0.5f, 0.45f, -length * 0.5f + 2.0f * float(i)}));
      m.append(painted(post, kWood));
    }
  }
  return m.flat();
}

}  // namespace contentgen
