// The landscape: a 1.2 km heightfield (fractal noise, a ridge ring, a valley
// with a lake, flat clearings) and the mesh groups dressed on it.
#include <cmath>

#include "contracts.h"
#include "gen_water.h"
#include "output.h"
#include "shapes.h"

namespace contentgen {

namespace {

namespace C = contract;

constexpr int kCells = 512;  // heightmap samples: kCells + 1 per side
constexpr float kSize = 1200.0f;
constexpr float kHeightScale = 160.0f;
constexpr uint32_t kSeed = 20261;

struct Clearing {
  glm::vec2 c;
  float r;
};

struct Land {
  std::vector<float> h;  // metres, (kCells+1)^2, row 0 at z = 0
  glm::vec2 lake{760, 430};
  float lakeR = 95, water = 0;
  std::vector<Clearing> clearings{{{420, 560}, 45}, {{600, 760}, 40}, {{330, 330}, 38}, {{820, 780}, 42}, {{560, 420}, 35}};

  float sample(int i, int j) const {
    i = std::clamp(i, 0, kCells);
    j = std::clamp(j, 0, kCells);
    return h[size_t(j) * (kCells + 1) + size_t(i)];
  }
  // Bilinear height at world x, z.
  float at(float x, float z) const {
    float fx = glm::clamp(x / kSize * kCells, 0.0f, float(kCells)), fz = glm::clamp(z / kSize * kCells, 0.0f, float(kCells));
    int i = std::min(int(fx), kCells - 1), j = std::min(int(fz), kCells - 1);
    float tx = fx - float(i), tz = fz - float(j);
    return glm::mix(glm::mix(sample(i, j), sample(i + 1, j), tx), glm::mix(sample(i, j + 1), sample(i + 1, j + 1), tx), tz);
  }
  float slope(float x, float z) const {
    float e = 3.0f;
    return glm::length(glm::vec2(at(x + e, z) - at(x - e, z), at(x, z + e) - at(x, z - e))) / (2 * e);
  }
};

float smooth01(float e0, float e1, float x) {
  float t = glm::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Land makeLand() {
  Land L;
  const int n = kCells + 1;
  L.h.resize(size_t(n) * size_t(n));
  glm::vec2 centre(kSize * 0.5f);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float x = kSize * float(i) / kCells, z = kSize * float(j) / kCells;
      glm::vec2 p(x, z);
      float h = 20.0f + 30.0f * fbm(x / 260.0f, z / 260.0f, 5, kSeed);
      // A ring of ridged mountains keeps the hunt inside the map.
      float rim = smooth01(380.0f, 590.0f, glm::length(p - centre));
      h += rim * (35.0f + 75.0f * ridged(x / 330.0f, z / 330.0f, 4, kSeed + 7));
      // A winding valley across the map, ending in the lake.
      float valleyX = 600.0f + 140.0f * std::sin(z / 210.0f);
      float dv = std::fabs(x - valleyX);
      h -= 14.0f * std::exp(-(dv * dv) / (90.0f * 90.0f)) * (1.0f - rim);
      L.h[size_t(j) * size_t(n) + size_t(i)] = h;
    }
  // Lake: a bowl below the water line.
  float rimH = L.at(L.lake.x + L.lakeR, L.lake.y);
  for (float a = 0; a < 6.283f; a += 0.3f)
    rimH = std::min(rimH, L.at(L.lake.x + L.lakeR * std::cos(a), L.lake.y + L.lakeR * std::sin(a)));
  L.water = rimH - 1.5f;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      glm::vec2 p(kSize * float(i) / kCells, kSize * float(j) / kCells);
      float d = glm::length(p - L.lake) / L.lakeR;
      float& h = L.h[size_t(j) * size_t(n) + size_t(i)];
      if (d < 1.3f) {
        float bowl = L.water - 6.0f * (1.0f - d * d);
        float t = smooth01(0.7f, 1.3f, d);
        h = glm::mix(std::min(h, bowl), h, t);
      }
    }
  // Clearings: flattened to their mean height.
  for (const auto& c : L.clearings) {
    float mean = L.at(c.c.x, c.c.y);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        glm::vec2 p(kSize * float(i) / kCells, kSize * float(j) / kCells);
        float t = 1.0f - smooth01(c.r * 0.7f, c.r * 1.4f, glm::length(p - c.c));
        float& h = L.h[size_t(j) * size_t(n) + size_t(i)];
        h = glm::mix(h, mean, t);
      }
  }
  for (auto& h : L.h) h = glm::clamp(h, 0.0f, kHeightScale);
  return L;
}

Image tiled(bool snow, glm::vec3 a, glm::vec3 b, float freq, uint32_t seed) {
  Image img(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Tileable: noise on a torus made of two offsets.
      float u = float(x) / 256.0f, v = float(y) / 256.0f;
      float n = fbm(u * freq, v * freq, 4, seed) * (1 - u) * (1 - v) + fbm((u - 1) * freq, v * freq, 4, seed) * u * (1 - v) +
                fbm(u * freq, (v - 1) * freq, 4, seed) * (1 - u) * v + fbm((u - 1) * freq, (v - 1) * freq, 4, seed) * u * v;
      glm::vec3 c = glm::mix(a, b, glm::clamp(n * 1.6f - 0.3f, 0.0f, 1.0f));
      if (snow) c = glm::mix(c, glm::vec3(0.93f, 0.95f, 0.98f), 0.1f);
      img.set(x, y, glm::vec4(c, 1));
    }
  return img;
}

struct Group {
  std::string name;
  Model model;
  int mat = 0;
  int root = 0;
};

Group makeGroup(const std::string& name) {
  Group g;
  g.name = name;
  std::string tex = "textures/terrain/forest_" + name + ".png";
  g.mat = g.model.addMaterial({"forest_" + name, {1, 1, 1, 1}, tex, C::terrainGroupMaterial(true, name)});
  std::string rootName = name;
  rootName[0] = char(std::toupper(rootName[0]));
  g.root = g.model.addNode(-1, rootName);
  return g;
}

// Merges instances into chunk meshes of about `perChunk` instances each.
void addChunks(Group& g, const std::vector<MeshData>& parts, size_t perChunk, int layer) {
  MeshData acc;
  size_t count = 0, chunk = 0;
  auto flush = [&] {
    if (acc.empty()) return;
    int n = g.model.addNode(g.root, g.model.nodes[size_t(g.root)].name + "_" + std::to_string(chunk++));
    g.model.nodes[size_t(n)].layer = layer;
    g.model.setMesh(n, std::move(acc), g.mat);
    acc = {};
    count = 0;
  };
  for (const auto& p : parts) {
    acc.append(p);
    if (++count >= perChunk) flush();
  }
  flush();
}

}  // namespace

void generateTerrain(Output& out) {
  Land L = makeLand();
  const int n = kCells + 1;
  std::vector<uint16_t> samples(L.h.size());
  for (size_t i = 0; i < L.h.size(); ++i) samples[i] = uint16_t(std::lround(L.h[i] / kHeightScale * 65535.0f));
  std::string err;
  if (writePng16(samples, n, n, out.path(std::string(C::kHeightmap)), err)) {
  } else {
    out.fail(err);
  }
  // Keep placement consistent with the quantised heights the game reads.
  for (size_t i = 0; i < L.h.size(); ++i) L.h[i] = float(samples[i]) / 65535.0f * kHeightScale;

  Rng rng(kSeed);
  // Spawn points: gentle, dry ground, away from the rim.
  nlohmann::json spawns = nlohmann::json::array();
  for (int tries = 0; tries < 4000 && spawns.size() < 60; ++tries) {
    float x = rng.range(250, 950), z = rng.range(250, 950);
    if (glm::length(glm::vec2(x, z) - L.lake) < L.lakeR * 1.2f || L.slope(x, z) > 0.35f) continue;
    spawns.push_back({x, L.at(x, z), z});
  }
  glm::vec3 player(500, 0, 500);
  player.y = L.at(player.x, player.z);
  nlohmann::json clearings = nlohmann::json::array();
  for (const auto& c : L.clearings) clearings.push_back({{"center", {c.c.x, L.at(c.c.x, c.c.y), c.c.y}}, {"radius", c.r}});

  // Huts in the first three clearings.
  std::vector<glm::vec3> huts;
  for (int i = 0; i < 3; ++i) huts.push_back({L.clearings[size_t(i)].c.x, 0, L.clearings[size_t(i)].c.y});
  for (auto& h : huts) h.y = L.at(h.x, h.z);

  nlohmann::json hutsJson = nlohmann::json::array();
  for (auto& h : huts) hutsJson.push_back({h.x, h.y, h.z});
  out.json({{"size", {kSize, kHeightScale, kSize}},
            {"resolution", n},
            {"heightmap", std::string(C::kHeightmap)},
            {"layer", C::kTerrainLayer},
            {"lake", {{"center", {L.lake.x, L.water, L.lake.y}}, {"radius", L.lakeR}, {"waterHeight", L.water}}},
            {"clearings", clearings},
            {"huts", hutsJson},
            {"playerStart", {player.x, player.y, player.z}},
            {"spawnPoints", spawns},
            {"materials", {{"forest", C::terrainGroupMaterial(true, "terrain")}, {"snow", C::terrainGroupMaterial(false, "terrain")}}}},
           std::string(C::kTerrainJson));

  // Materials: terrain, cliff and dirt edges tile; the rest use the scenery palette.
  for (bool forest : {true, false}) {
    std::string env = forest ? "forest_" : "snow_";
    bool snow = !forest;
    out.png(snow ? tiled(true, {.80f, .84f, .90f}, {.97f, .98f, 1.0f}, 8, 11) : tiled(false, {.20f, .34f, .12f}, {.36f, .46f, .18f}, 8, 11),
            "textures/terrain/" + env + "terrain.png");
    out.png(snow ? tiled(true, {.50f, .52f, .56f}, {.85f, .88f, .92f}, 5, 12) : tiled(false, {.33f, .31f, .29f}, {.52f, .50f, .47f}, 5, 12),
            "textures/terrain/" + env + "cliff.png");
    out.png(snow ? tiled(true, {.55f, .50f, .46f}, {.85f, .86f, .88f}, 10, 13) : tiled(false, {.30f, .22f, .14f}, {.45f, .35f, .22f}, 10, 13),
            "textures/terrain/" + env + "dirtedge.png");
    for (auto g : {"groundbrush", "trees", "wallroof", "pipe", "texfased"})
      out.png(sceneryPalette(snow), "textures/terrain/" + env + g + ".png");
    for (auto g : C::kTerrainGroups) {
      std::string name(g);
      out.material(C::terrainGroupMaterial(forest, name), "lit", {1, 1, 1, 1}, "textures/terrain/" + env + name + ".png",
                   {{"_Glossiness", snow ? 0.3 : 0.05}});
    }
  }
  out.material("materials/water.json", "water", {0.15f, 0.3f, 0.35f, 0.8f}, {}, {{"_Glossiness", 0.95}});
  writeLakeWater(out, {L.lake.x, L.water, L.lake.y}, L.lakeR);

  // Terrain: 128x128 quads in 4x4 chunks, uvs repeating every 12 m.
  {
    Group g = makeGroup("terrain");
    const int chunks = 4, q = 32;
    const float cs = kSize / float(chunks);
    for (int cz = 0; cz < chunks; ++cz)
      for (int cx = 0; cx < chunks; ++cx) {
        float ox = cs * float(cx), oz = cs * float(cz);
        MeshData m = makeGrid(q, q, cs, cs, [&](int i, int j) { return L.at(ox + cs * float(i) / q, oz + cs * float(j) / q); },
                              {cs / 12.0f, cs / 12.0f});
        computeGridNormals(m);
        m.transform(trs({ox, 0, oz}));
        int node = g.model.addNode(g.root, "Terrain_" + std::to_string(cz) + "_" + std::to_string(cx));
        g.model.nodes[size_t(node)].layer = C::kTerrainLayer;
        g.model.setMesh(node, std::move(m), g.mat);
      }
    g.model.nodes[size_t(g.root)].layer = C::kTerrainLayer;
    out.modelWithPrefab(g.model, C::terrainGroupModel("terrain"), "prefabs/terrain/terrain.json");
  }

  // Cliffs: rock slabs where the ground is steep.
  {
    Group g = makeGroup("cliff");
    std::vector<MeshData> parts;
    for (int tries = 0; tries < 20000 && parts.size() < 220; ++tries) {
      float x = rng.range(20, kSize - 20), z = rng.range(20, kSize - 20);
      if (L.slope(x, z) < 0.55f) continue;
      Rng r(uint64_t(tries) + 99);
      float s = rng.range(3, 9);
      MeshData rock = makeRock(r, s);
      for (auto& uv : rock.uvs) uv = {rng.uniform(), rng.uniform()};
      rock.transform(trs({x, L.at(x, z) - s * 0.3f, z}, {rng.range(-15, 15), rng.range(0, 360), rng.range(-15, 15)}));
      parts.push_back(std::move(rock));
    }
    addChunks(g, parts, 40, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("cliff"), "prefabs/terrain/cliff.json");
  }

  // Dirt edges: a strip of ground around the lake shore and the clearings.
  {
    Group g = makeGroup("dirtedge");
    std::vector<MeshData> parts;
    auto ringStrip = [&](glm::vec2 c, float r, float w) {
      MeshData m;
      int seg = 48;
      for (int i = 0; i <= seg; ++i) {
        float a = 6.2831853f * float(i) / float(seg);
        glm::vec2 d(std::cos(a), std::sin(a));
        for (float k : {r - w * 0.5f, r + w * 0.5f}) {
          glm::vec2 p = c + d * k;
          m.positions.push_back({p.x, L.at(p.x, p.y) + 0.08f, p.y});
          m.normals.push_back({0, 1, 0});
          m.uvs.push_back({float(i) * 0.5f, k < r ? 0.0f : 1.0f});
        }
      }
      for (int i = 0; i < seg; ++i) {
        uint32_t a = uint32_t(2 * i);
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
      }
      parts.push_back(std::move(m));
    };
    ringStrip(L.lake, L.lakeR * 1.05f, 10);
    for (const auto& c : L.clearings) ringStrip(c.c, c.r, 6);
    addChunks(g, parts, 3, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("dirtedge"), "prefabs/terrain/dirtedge.json");
  }

  auto inClearing = [&](float x, float z, float pad) {
    for (const auto& c : L.clearings)
      if (glm::length(glm::vec2(x, z) - c.c) < c.r + pad) return true;
    return glm::length(glm::vec2(x, z) - L.lake) < L.lakeR * 1.1f + pad;
  };

  // Ground brush: grass tufts and bushes.
  {
    Group g = makeGroup("groundbrush");
    std::vector<MeshData> parts;
    for (int i = 0; i < 2500; ++i) {
      float x = rng.range(150, 1050), z = rng.range(150, 1050);
      if (L.slope(x, z) > 0.5f || glm::length(glm::vec2(x, z) - L.lake) < L.lakeR) continue;
      Rng r(uint64_t(i) + 5000);
      MeshData m = i % 10 == 0 ? makeBush(r, rng.range(0.8f, 1.6f)) : makeGrassTuft(r, rng.range(0.4f, 0.8f));
      m.transform(trs({x, L.at(x, z), z}, {0, rng.range(0, 360), 0}));
      parts.push_back(std::move(m));
    }
    addChunks(g, parts, 400, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("groundbrush"), "prefabs/terrain/groundbrush.json");
  }

  // Trees: conifers high up, broadleaf low down; none in clearings or the lake.
  {
    Group g = makeGroup("trees");
    std::vector<MeshData> parts;
    for (int tries = 0; tries < 6000 && parts.size() < 700; ++tries) {
      float x = rng.range(60, kSize - 60), z = rng.range(60, kSize - 60);
      if (inClearing(x, z, 8) || L.slope(x, z) > 0.6f) continue;
      // Clumps: thin out where a low-frequency noise says so.
      if (fbm(x / 120.0f, z / 120.0f, 2, kSeed + 3) < 0.42f) continue;
      float y = L.at(x, z);
      Rng r(uint64_t(tries) + 777);
      bool conifer = y > 45.0f || rng.uniform() < 0.5f;
      MeshData t = conifer ? makeConifer(r, rng.range(9, 17)) : makeBroadleaf(r, rng.range(7, 12));
      t.transform(trs({x, y - 0.2f, z}, {0, rng.range(0, 360), 0}));
      parts.push_back(std::move(t));
    }
    addChunks(g, parts, 120, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("trees"), "prefabs/terrain/trees.json");
  }

  // Huts: walls and roofs as separate meshes of one group.
  {
    Group g = makeGroup("wallroof");
    for (size_t i = 0; i < huts.size(); ++i) {
      glm::vec3 hs(4 + float(i), 2.6f, 5);
      float yaw = 40.0f * float(i);
      int hut = g.model.addNode(g.root, "Hut_" + std::to_string(i), huts[i], {0, yaw, 0});
      g.model.nodes[size_t(hut)].collider = Collider::box({0, hs.y * 0.5f, 0}, hs);
      int w = g.model.addNode(hut, "Walls_" + std::to_string(i));
      g.model.setMesh(w, makeHutWalls(hs), g.mat);
      int r = g.model.addNode(hut, "Roof_" + std::to_string(i));
      g.model.setMesh(r, makeHutRoof(hs), g.mat);
    }
    out.modelWithPrefab(g.model, C::terrainGroupModel("wallroof"), "prefabs/terrain/wallroof.json");
  }

  // Pipes: a water pipe from the first hut down to the lake, on short stands.
  {
    Group g = makeGroup("pipe");
    std::vector<MeshData> parts;
    glm::vec2 a(huts[0].x, huts[0].z), b = L.lake;
    int segs = int(glm::length(b - a) / 6.0f);
    for (int i = 0; i < segs; ++i) {
      glm::vec2 p0 = glm::mix(a, b, float(i) / float(segs)), p1 = glm::mix(a, b, float(i + 1) / float(segs));
      glm::vec3 q0(p0.x, std::max(L.at(p0.x, p0.y), L.water) + 0.6f, p0.y), q1(p1.x, std::max(L.at(p1.x, p1.y), L.water) + 0.6f, p1.y);
      glm::vec3 d = q1 - q0;
      float len = glm::length(d);
      float yaw = std::atan2(d.x, d.z) * 57.29578f, pitch = -std::asin(d.y / len) * 57.29578f;
      MeshData pipe = makeCylinder(0.25f, 0.25f, len, 8, false);
      pipe.transform(trs(q0, {pitch + 90, yaw, 0})).paint(sceneryCell(kMetal));
      parts.push_back(pipe.flat());
      MeshData stand = makeBox({0.15f, 0.8f, 0.15f});
      stand.transform(trs({q0.x, q0.y - 0.5f, q0.z})).paint(sceneryCell(kWood));
      parts.push_back(stand.flat());
    }
    addChunks(g, parts, 200, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("pipe"), "prefabs/terrain/pipe.json");
  }

  // Textured props around the huts: barrels, crates, planks, fences.
  {
    Group g = makeGroup("texfased");
    std::vector<MeshData> parts;
    for (size_t i = 0; i < huts.size(); ++i) {
      glm::vec3 h = huts[i];
      for (int k = 0; k < 6; ++k) {
        float a = rng.range(0, 6.283f), r = rng.range(5, 12);
        float x = h.x + r * std::cos(a), z = h.z + r * std::sin(a);
        MeshData m = k % 3 == 0 ? makeBarrel() : k % 3 == 1 ? makeCrate(rng.range(0.7f, 1.1f)) : makePlank(rng.range(2, 3.5f));
        m.transform(trs({x, L.at(x, z), z}, {0, rng.range(0, 360), 0}));
        parts.push_back(std::move(m));
      }
      for (int k = 0; k < 4; ++k) {
        float a = 1.5708f * float(k);
        float x = h.x + 9 * std::cos(a), z = h.z + 9 * std::sin(a);
        MeshData f = makeFence(6);
        f.transform(trs({x, L.at(x, z), z}, {0, a * 57.29578f + 90, 0}));
        parts.push_back(std::move(f));
      }
    }
    addChunks(g, parts, 40, 0);
    out.modelWithPrefab(g.model, C::terrainGroupModel("texfased"), "prefabs/terrain/texfased.json");
  }
}

}  // namespace contentgen
