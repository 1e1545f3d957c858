// The landscape: a 1.2 km heightfield (fractal noise, a ridge ring, a valley
// with a lake, flat clearings) and the mesh groups dressed on it.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "contracts.h"
#include "gen_vegetation.h"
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
// The player start looks this way (degrees from +Z toward +X): down the meadow to the lake, where
// the first animals stand. The gameplay scene's start and spawn points agree.
constexpr float kStartYaw = 95.0f;

struct Clearing {
  glm::vec2 c;
  float r;
};

struct Land {
  std::vector<float> h;  // metres, (kCells+1)^2, row 0 at z = 0
  glm::vec2 lake{C::kLakeCentreX, C::kLakeCentreZ};
  float lakeR = C::kLakeRadius, water = C::kLakeWaterHeight;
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
  // Lake: a bowl below the water line, inside a rim that holds it.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      glm::vec2 p(kSize * float(i) / kCells, kSize * float(j) / kCells);
      float d = glm::length(p - L.lake) / L.lakeR;
      float& h = L.h[size_t(j) * size_t(n) + size_t(i)];
      if (d < 1.3f) {
        float bowl = L.water - 6.0f * (1.0f - d * d);
        float t = smooth01(0.95f, 1.3f, d);
        h = glm::mix(std::min(h, bowl), h, t);
        if (d > 1.02f) h = std::max(h, L.water + 0.8f * smooth01(1.0f, 1.1f, d));
      }
    }
  // The island: a low flat top above the water, sloping to the lake bed.
  {
    const glm::vec2 island(C::kIslandX, C::kIslandZ);
    const float top = L.water + 1.5f, flat = C::kIslandRadius * 0.5f;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        glm::vec2 p(kSize * float(i) / kCells, kSize * float(j) / kCells);
        float r = glm::length(p - island);
        if (r >= C::kIslandRadius) continue;
        float& h = L.h[size_t(j) * size_t(n) + size_t(i)];
        h = std::max(h, glm::mix(top, h, smooth01(flat, C::kIslandRadius, r)));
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

// Tileable fractal noise: four offsets of the plane blended over the tile (a cheap torus).
float tileNoise(float u, float v, float freq, uint32_t seed) {
  return fbm(u * freq, v * freq, 4, seed) * (1 - u) * (1 - v) + fbm((u - 1) * freq, v * freq, 4, seed) * u * (1 - v) +
         fbm(u * freq, (v - 1) * freq, 4, seed) * (1 - u) * v + fbm((u - 1) * freq, (v - 1) * freq, 4, seed) * u * v;
}

Image tiled(bool snow, glm::vec3 a, glm::vec3 b, float freq, uint32_t seed) {
  Image img(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float n = tileNoise(float(x) / 256.0f, float(y) / 256.0f, freq, seed);
      glm::vec3 c = glm::mix(a, b, glm::clamp(n * 1.6f - 0.3f, 0.0f, 1.0f));
      if (snow) c = glm::mix(c, glm::vec3(0.93f, 0.95f, 0.98f), 0.1f);
      img.set(x, y, glm::vec4(c, 1));
    }
  return img;
}

// Ground detail textures (128 px tiles, about 6 m each): two noise scales, a speckle for blades,
// pebbles or grains, and strata for rock.
enum class Ground { Grass, Dirt, Rock, Snow, FrozenDirt, SnowRock };

Image groundTexture(Ground kind, uint32_t seed) {
  const int n = 128;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = float(x) / float(n), v = float(y) / float(n);
      float coarse = tileNoise(u, v, 4, seed), fine = tileNoise(u, v, 16, seed + 1);
      float speck = hashFloat(x, y, seed + 2);
      glm::vec3 c;
      switch (kind) {
        case Ground::Grass:
          c = glm::mix(glm::vec3(.17f, .29f, .09f), glm::vec3(.33f, .45f, .15f), glm::clamp(coarse * 1.5f - 0.2f, 0.0f, 1.0f));
          c *= 0.82f + 0.36f * fine;
          if (speck > 0.93f) c = glm::mix(c, glm::vec3(.52f, .58f, .26f), 0.6f);
          break;
        case Ground::Dirt:
          c = glm::mix(glm::vec3(.27f, .20f, .13f), glm::vec3(.45f, .36f, .24f), glm::clamp(coarse * 1.4f - 0.2f, 0.0f, 1.0f));
          c *= 0.85f + 0.3f * fine;
          if (speck > 0.975f) c = glm::mix(c, glm::vec3(.50f, .47f, .43f), 0.7f);
          break;
        case Ground::Rock: {
          float strata = 0.5f + 0.5f * std::sin((v + 0.15f * coarse) * 6.2831853f * 6.0f);
          c = glm::mix(glm::vec3(.30f, .29f, .27f), glm::vec3(.55f, .53f, .50f), glm::clamp(0.6f * coarse + 0.4f * strata, 0.0f, 1.0f));
          c *= 0.8f + 0.4f * fine;
          break;
        }
        case Ground::Snow:
          c = glm::mix(glm::vec3(.80f, .84f, .90f), glm::vec3(.97f, .98f, 1.0f), glm::clamp(coarse * 1.4f - 0.2f, 0.0f, 1.0f));
          c *= 0.95f + 0.08f * fine;
          if (speck > 0.985f) c = glm::vec3(1.0f);
          break;
        case Ground::FrozenDirt:
          c = glm::mix(glm::vec3(.42f, .38f, .35f), glm::vec3(.80f, .82f, .86f), glm::clamp(coarse * 1.6f - 0.3f, 0.0f, 1.0f));
          c *= 0.88f + 0.24f * fine;
          break;
        case Ground::SnowRock: {
          float strata = 0.5f + 0.5f * std::sin((v + 0.15f * coarse) * 6.2831853f * 6.0f);
          c = glm::mix(glm::vec3(.36f, .37f, .40f), glm::vec3(.62f, .64f, .68f), glm::clamp(0.6f * coarse + 0.4f * strata, 0.0f, 1.0f));
          c = glm::mix(c, glm::vec3(.92f, .94f, .97f), glm::clamp((fine - 0.55f) * 4.0f, 0.0f, 1.0f));
          break;
        }
      }
      img.set(x, y, glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1));
    }
  return img;
}

// Tangent-space normal map of a tileable bump field (x along u, y along v, z out), 128 px.
Image groundNormals(uint32_t seed) {
  const int n = 128;
  std::vector<float> h(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      h[size_t(y) * n + size_t(x)] = tileNoise(float(x) / n, float(y) / n, 8, seed) + 0.35f * tileNoise(float(x) / n, float(y) / n, 24, seed + 1);
  auto at = [&](int x, int y) { return h[size_t((y + n) % n) * n + size_t((x + n) % n)]; };
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      glm::vec3 nn = glm::normalize(glm::vec3((at(x - 1, y) - at(x + 1, y)) * 6.0f, (at(x, y - 1) - at(x, y + 1)) * 6.0f, 1.0f));
      img.set(x, y, glm::vec4(nn * 0.5f + 0.5f, 1));
    }
  return img;
}

// Footpaths from the player start to each clearing and down to the shore, wandering a little.
std::vector<std::vector<glm::vec2>> makePaths(const Land& L, glm::vec2 start) {
  std::vector<glm::vec2> ends;
  for (const auto& c : L.clearings) ends.push_back(c.c);
  ends.push_back(L.lake + glm::normalize(start - L.lake) * (L.lakeR * 1.05f));
  std::vector<std::vector<glm::vec2>> paths;
  uint32_t seed = 500;
  for (glm::vec2 e : ends) {
    std::vector<glm::vec2> pts;
    glm::vec2 d = e - start, side = glm::normalize(glm::vec2(-d.y, d.x));
    const int segs = 24;
    for (int i = 0; i <= segs; ++i) {
      float t = float(i) / segs;
      float wander = (fbm(t * 3.0f, 0.5f, 2, seed) - 0.5f) * glm::length(d) * 0.18f * std::sin(t * 3.14159f);
      pts.push_back(start + d * t + side * wander);
    }
    paths.push_back(std::move(pts));
    ++seed;
  }
  return paths;
}

// Distance to the nearest footpath, capped at kFar metres, on a grid over the map: each segment
// only touches the cells near it, so building it and looking it up stay cheap.
class PathField {
 public:
  static constexpr int kN = 512;
  static constexpr float kFar = 8.0f;
  explicit PathField(const std::vector<std::vector<glm::vec2>>& paths) : d_(size_t(kN) * kN, kFar) {
    const float cell = kSize / kN;
    for (const auto& path : paths)
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec2 a = path[i], ab = path[i + 1] - a;
        glm::vec2 lo = glm::min(a, path[i + 1]) - kFar, hi = glm::max(a, path[i + 1]) + kFar;
        int x0 = std::max(0, int(lo.x / cell)), x1 = std::min(kN - 1, int(hi.x / cell));
        int z0 = std::max(0, int(lo.y / cell)), z1 = std::min(kN - 1, int(hi.y / cell));
        for (int z = z0; z <= z1; ++z)
          for (int x = x0; x <= x1; ++x) {
            glm::vec2 p((float(x) + 0.5f) * cell, (float(z) + 0.5f) * cell);
            float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            float& d = d_[size_t(z) * kN + size_t(x)];
            d = std::min(d, glm::length(p - (a + ab * t)));
          }
      }
  }
  // Bilinear between cell centres.
  float at(glm::vec2 p) const {
    const float cell = kSize / kN;
    float fx = glm::clamp(p.x / cell - 0.5f, 0.0f, float(kN - 1)), fz = glm::clamp(p.y / cell - 0.5f, 0.0f, float(kN - 1));
    int i = std::min(int(fx), kN - 2), j = std::min(int(fz), kN - 2);
    float tx = fx - float(i), tz = fz - float(j);
    auto v = [&](int a, int b) { return d_[size_t(b) * kN + size_t(a)]; };
    return glm::mix(glm::mix(v(i, j), v(i + 1, j), tx), glm::mix(v(i, j + 1), v(i + 1, j + 1), tx), tz);
  }

 private:
  std::vector<float> d_;
};

// Wetness in [0, 1]: by the lake and along the valley floor, with patches; high ground is drier.
float moisture(const Land& L, float x, float z) {
  float lake = std::exp(-std::max(0.0f, glm::length(glm::vec2(x, z) - L.lake) - L.lakeR) / 110.0f);
  float valleyX = 600.0f + 140.0f * std::sin(z / 210.0f);
  float valley = 0.7f * std::exp(-(x - valleyX) * (x - valleyX) / (80.0f * 80.0f));
  float patches = fbm(x / 90.0f, z / 90.0f, 3, kSeed + 11) - 0.5f;
  float high = smooth01(35.0f, 80.0f, L.at(x, z));
  return glm::clamp(std::max(lake, valley) + patches * 0.6f - high * 0.45f + 0.15f, 0.0f, 1.0f);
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

// One placed piece of scenery: its near mesh and, where it has one, a far stand-in.
struct Piece {
  glm::vec2 at;
  MeshData near, far;
  std::optional<Trunk> trunk = {};  // trees: what a bullet strikes
};

// Draw ranges of a group's cells: the near meshes up to `nearMax` metres, the far stand-ins from
// there to `farMax` (0: no limit). Far stand-ins cast no shadow (the map only covers the near ground).
struct CellLods {
  float cell;
  float nearMax;
  float farMax;
  bool nearCasts = true;
};

// Bins pieces into square cells, one merged mesh per cell and level, so each cell is culled by the
// camera's frustum and distance on its own: <Root><kind>_<cx>_<cz> and <Root><kind>_<cx>_<cz>_far.
void addCells(Group& g, std::vector<Piece>& pieces, const CellLods& lods, const std::string& kind = {}) {
  std::map<std::pair<int, int>, std::pair<MeshData, MeshData>> bins;
  std::map<std::pair<int, int>, std::vector<Trunk>> trunks;
  for (Piece& p : pieces) {
    const std::pair<int, int> key{int(std::floor(p.at.x / lods.cell)), int(std::floor(p.at.y / lods.cell))};
    auto& bin = bins[key];
    bin.first.append(p.near);
    if (!p.far.empty()) bin.second.append(p.far);
    if (p.trunk) trunks[key].push_back(*p.trunk);
  }
  const std::string root = g.model.nodes[size_t(g.root)].name;
  for (auto& [key, bin] : bins) {
    const std::string name = root + kind + "_" + std::to_string(key.first) + "_" + std::to_string(key.second);
    int n = g.model.addNode(g.root, name);
    Node& near = g.model.nodes[size_t(n)];
    near.maxDrawDistance = lods.nearMax;
    near.castShadows = lods.nearCasts;
    // The cell's trunks are one static compound on its near mesh's object.
    if (auto t = trunks.find(key); t != trunks.end()) near.collider = Collider::capsuleSet(std::move(t->second));
    g.model.setMesh(n, std::move(bin.first), g.mat);
    if (bin.second.empty()) continue;
    int f = g.model.addNode(g.root, name + "_far");
    Node& far = g.model.nodes[size_t(f)];
    far.minDrawDistance = lods.nearMax;
    far.maxDrawDistance = lods.farMax;
    far.castShadows = false;
    g.model.setMesh(f, std::move(bin.second), g.mat);
  }
}

// A skirt hanging `depth` below each edge of an (n+1)^2 grid, seen from both sides: it hides the
// cracks where chunks of different detail meet.
void addSkirt(MeshData& m, int n, float depth) {
  auto edge = [&](int k, int side) -> uint32_t {
    switch (side) {
      case 0: return uint32_t(k);                    // z = 0
      case 1: return uint32_t(n * (n + 1) + k);      // z = max
      case 2: return uint32_t(k * (n + 1));          // x = 0
      default: return uint32_t(k * (n + 1) + n);     // x = max
    }
  };
  for (int side = 0; side < 4; ++side) {
    uint32_t base = uint32_t(m.positions.size());
    for (int k = 0; k <= n; ++k) {
      uint32_t v = edge(k, side);
      m.positions.push_back(m.positions[v] - glm::vec3(0, depth, 0));
      m.normals.push_back(m.normals[v]);
      m.uvs.push_back(m.uvs[v]);
    }
    for (int k = 0; k < n; ++k) {
      uint32_t a = edge(k, side), b = edge(k + 1, side), c = base + uint32_t(k), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
    }
  }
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
  std::vector<glm::vec2> spawnXZ;
  for (int tries = 0; tries < 4000 && spawns.size() < 60; ++tries) {
    float x = rng.range(250, 950), z = rng.range(250, 950);
    if (glm::length(glm::vec2(x, z) - L.lake) < L.lakeR * 1.2f || L.slope(x, z) > 0.35f) continue;
    spawns.push_back({x, L.at(x, z), z});
    spawnXZ.push_back({x, z});
  }
  glm::vec3 player(500, 0, 500);
  player.y = L.at(player.x, player.z);
  nlohmann::json clearings = nlohmann::json::array();
  for (const auto& c : L.clearings) clearings.push_back({{"center", {c.c.x, L.at(c.c.x, c.c.y), c.c.y}}, {"radius", c.r}});
  const PathField paths(makePaths(L, {player.x, player.z}));
  auto pathDistance = [&](const PathField& f, glm::vec2 p) { return f.at(p); };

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
            {"playerStartYaw", kStartYaw},
            {"spawnPoints", spawns},
            {"materials", {{"forest", C::terrainGroupMaterial(true, "terrain")}, {"snow", C::terrainGroupMaterial(false, "terrain")}}}},
           std::string(C::kTerrainJson));

  // The ground's mask over the whole map: moisture (r), footpaths (g), the lake shore (b).
  {
    const int m = 512;
    Image mask(m, m);
    for (int y = 0; y < m; ++y)
      for (int x = 0; x < m; ++x) {
        // Row 0 of the image is the far (high z) edge: uv (0, 0) is the bottom-left.
        float wx = kSize * (float(x) + 0.5f) / m, wz = kSize * (1.0f - (float(y) + 0.5f) / m);
        float path = 1.0f - smooth01(0.6f, 2.4f, pathDistance(paths, {wx, wz}));
        float d = glm::length(glm::vec2(wx, wz) - L.lake) / L.lakeR;
        // Bare ground where the land comes down to the water: banks and the lake bed.
        float shore = d < 1.4f ? 1.0f - smooth01(L.water + 0.4f, L.water + 1.6f, L.at(wx, wz)) : 0.0f;
        mask.set(x, y, {moisture(L, wx, wz), path, shore, 1});
      }
    out.png(mask, "textures/terrain/ground_mask.png");
  }
  // The default quality reads the bumps with the ground it lies on: the normal map's x rides in the
  // alpha of the grass and snow, its y in the alpha of the dirt (the same tile and scale).
  const Image normals = groundNormals(21);
  auto withBump = [&](Image img, int channel) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        glm::vec4 c = img.get(x, y);
        c.a = normals.get(x, y)[channel];
        img.set(x, y, c);
      }
    return img;
  };
  out.png(normals, "textures/terrain/ground_normal.png");
  const Image grass = groundTexture(Ground::Grass, 31), dirt = groundTexture(Ground::Dirt, 32);
  const Image rock = groundTexture(Ground::Rock, 33), snowGround = groundTexture(Ground::Snow, 34);
  const Image frozen = groundTexture(Ground::FrozenDirt, 35), snowRock = groundTexture(Ground::SnowRock, 36);
  out.png(withBump(grass, 0), "textures/terrain/ground_grass.png");
  out.png(withBump(dirt, 1), "textures/terrain/ground_dirt.png");
  out.png(rock, "textures/terrain/ground_rock.png");
  out.png(withBump(snowGround, 0), "textures/terrain/ground_snow.png");
  out.png(withBump(frozen, 1), "textures/terrain/ground_frozen_dirt.png");
  out.png(snowRock, "textures/terrain/ground_snow_rock.png");
  // The default quality's ground reads one texture: each ground's colour is its mean (a material
  // colour) times the brightness of its texel over that mean, grass in r and dirt in g (halved, so
  // up to twice the mean fits), with the bumps in b and a. Rock takes the dirt's grain.
  auto mean = [](const Image& img) {
    glm::vec3 sum(0.0f);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) sum += glm::vec3(img.get(x, y));
    return sum / float(img.width() * img.height());
  };
  auto luma = [](glm::vec3 c) { return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)); };
  auto detail = [&](const Image& a, const Image& b) {
    const float la = std::max(luma(mean(a)), 1e-3f), lb = std::max(luma(mean(b)), 1e-3f);
    Image img(a.width(), a.height());
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const float ra = luma(glm::vec3(a.get(x, y))) / la, rb = luma(glm::vec3(b.get(x, y))) / lb;
        img.set(x, y, {glm::clamp(ra * 0.5f, 0.0f, 1.0f), glm::clamp(rb * 0.5f, 0.0f, 1.0f), normals.get(x, y)[0],
                       normals.get(x, y)[1]});
      }
    return img;
  };
  out.png(detail(grass, dirt), "textures/terrain/ground_detail.png");
  out.png(detail(snowGround, frozen), "textures/terrain/ground_snow_detail.png");
  auto colour = [&](const Image& img) {
    const glm::vec3 c = mean(img);
    return nlohmann::json{c.r, c.g, c.b, 1};
  };

  // Materials: terrain, cliff and dirt edges tile; the rest use the scenery palette. The ground
  // blends detail textures by slope, height, moisture and paths on the GPU.
  for (bool forest : {true, false}) {
    std::string env = forest ? "forest_" : "snow_";
    bool snow = !forest;
    out.png(snow ? tiled(true, {.80f, .84f, .90f}, {.97f, .98f, 1.0f}, 8, 11) : tiled(false, {.20f, .34f, .12f}, {.36f, .46f, .18f}, 8, 11),
            "textures/terrain/" + env + "terrain.png");
    out.png(snow ? tiled(true, {.50f, .52f, .56f}, {.85f, .88f, .92f}, 5, 12) : tiled(false, {.33f, .31f, .29f}, {.52f, .50f, .47f}, 5, 12),
            "textures/terrain/" + env + "cliff.png");
    out.png(snow ? tiled(true, {.55f, .50f, .46f}, {.85f, .86f, .88f}, 10, 13) : tiled(false, {.30f, .22f, .14f}, {.45f, .35f, .22f}, 10, 13),
            "textures/terrain/" + env + "dirtedge.png");
    // The trees' palette shares its picture with their impostors (written with the trees).
    for (auto g : {"groundbrush", "wallroof", "pipe", "texfased"})
      out.png(sceneryPalette(snow), "textures/terrain/" + env + g + ".png");
    for (auto g : C::kTerrainGroups) {
      std::string name(g);
      if (name == "terrain") continue;
      out.material(C::terrainGroupMaterial(forest, name), "lit", {1, 1, 1, 1}, "textures/terrain/" + env + name + ".png",
                   {{"_Glossiness", snow ? 0.3 : 0.05}});
    }
    const std::string t = "textures/terrain/ground_";
    out.json({{"shader", "terrain"},
              {"floats", {{"_Glossiness", snow ? 0.25 : 0.03}, {"_TerrainSize", kSize}, {"_DetailScale", 1.0 / 6.0}, {"_PackedBump", 1}}},
              {"colors",
               {{"_Color", {1, 1, 1, 1}},
                {"_DryColor", snow ? nlohmann::json{1, 1, 1, 1} : nlohmann::json{1.2, 1.08, 0.72, 1}},
                {"_GrassColor", colour(snow ? snowGround : grass)},
                {"_DirtColor", colour(snow ? frozen : dirt)},
                {"_RockColor", colour(snow ? snowRock : rock)}}},
              {"textures",
               {{"_MainTex", t + (snow ? "snow.png" : "grass.png")},
                {"_DirtTex", t + (snow ? "frozen_dirt.png" : "dirt.png")},
                {"_RockTex", t + (snow ? "snow_rock.png" : "rock.png")},
                {"_BumpMap", t + "normal.png"},
                {"_DetailTex", t + (snow ? "snow_detail.png" : "detail.png")},
                {"_MaskTex", t + "mask.png"}}}},
             C::terrainGroupMaterial(forest, "terrain"));
  }
  out.material("materials/water.json", "water", {0.15f, 0.3f, 0.35f, 0.8f}, {}, {{"_Glossiness", 0.95}});
  writeLakeWater(out, {L.lake.x, L.water, L.lake.y}, L.lakeR);

  // Terrain: 8x8 chunks of 150 m at three levels of detail, each with a skirt.
  {
    Group g = makeGroup("terrain");
    const int chunks = 8;
    const float cs = kSize / float(chunks);
    for (int cz = 0; cz < chunks; ++cz)
      for (int cx = 0; cx < chunks; ++cx) {
        float ox = cs * float(cx), oz = cs * float(cz);
        // Levels: 16 quads a side (9.4 m, finer than the eye needs under the detail textures) to
        // 120 m, 8 to 400 m, 4 beyond (names _mid and _far).
        const int quads[3] = {16, 8, 4};
        const float upTo[3] = {120.0f, 400.0f, 0.0f};
        for (int lod = 0; lod < 3; ++lod) {
          const int q = quads[lod];
          MeshData m = makeGrid(q, q, cs, cs, [&](int i, int j) { return L.at(ox + cs * float(i) / q, oz + cs * float(j) / q); },
                                {cs / 12.0f, cs / 12.0f});
          computeGridNormals(m);
          addSkirt(m, q, 1.5f + 3.0f * float(lod));
          m.transform(trs({ox, 0, oz}));
          const char* suffix[3] = {"", "_mid", "_far"};
          std::string name = "Terrain_" + std::to_string(cz) + "_" + std::to_string(cx) + suffix[lod];
          int node = g.model.addNode(g.root, name);
          Node& nd = g.model.nodes[size_t(node)];
          nd.layer = C::kTerrainLayer;
          nd.minDrawDistance = lod == 0 ? 0.0f : upTo[lod - 1];
          nd.maxDrawDistance = upTo[lod];
          g.model.setMesh(node, std::move(m), g.mat);
        }
      }
    g.model.nodes[size_t(g.root)].layer = C::kTerrainLayer;
    out.modelWithPrefab(g.model, C::terrainGroupModel("terrain"), "prefabs/terrain/terrain.json");
  }

  auto nearSpawn = [&](glm::vec2 p, float r) {
    for (glm::vec2 s : spawnXZ)
      if (glm::length(p - s) < r) return true;
    return false;
  };
  const glm::vec2 start(player.x, player.z);

  // Cliffs: rock slabs where the ground is steep, and boulders strewn over the slopes.
  {
    Group g = makeGroup("cliff");
    std::vector<Piece> parts;
    int slabs = 0;
    for (int tries = 0; tries < 20000 && slabs < 220; ++tries) {
      float x = rng.range(20, kSize - 20), z = rng.range(20, kSize - 20);
      if (L.slope(x, z) < 0.55f) continue;
      Rng r(uint64_t(tries) + 99);
      float s = rng.range(3, 9);
      MeshData rock = makeRock(r, s);
      for (auto& uv : rock.uvs) uv = {rng.uniform(), rng.uniform()};
      glm::mat4 at = trs({x, L.at(x, z) - s * 0.3f, z}, {rng.range(-15, 15), rng.range(0, 360), rng.range(-15, 15)});
      rock.transform(at);
      MeshData far = makeBlobFar(s * 1.6f, kRock);
      for (auto& uv : far.uvs) uv = {0.5f, 0.5f};
      far.transform(at * trs({0, -s * 0.25f, 0}, {0, 0, 0}, {1, 0.6f, 1}));
      parts.push_back({{x, z}, std::move(rock), std::move(far)});
      ++slabs;
    }
    for (int i = 0; i < 200; ++i) {
      float x = rng.range(120, kSize - 120), z = rng.range(120, kSize - 120);
      float slope = L.slope(x, z);
      if (rng.uniform() > 0.25f + slope || glm::length(glm::vec2(x, z) - L.lake) < L.lakeR * 1.05f) continue;
      if (pathDistance(paths, {x, z}) < 3.0f || nearSpawn({x, z}, 4.0f) || glm::length(glm::vec2(x, z) - start) < 12.0f) continue;
      Rng r(uint64_t(i) + 31000);
      float s = rng.range(0.4f, 1.6f);
      MeshData rock = makeRock(r, s);
      for (auto& uv : rock.uvs) uv = {rng.uniform(), rng.uniform()};
      rock.transform(trs({x, L.at(x, z) - s * 0.25f, z}, {0, rng.range(0, 360), 0}));
      parts.push_back({{x, z}, std::move(rock), {}});
    }
    addCells(g, parts, {150.0f, 260.0f, 0.0f});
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
  // Forest density in [0, 1]: clumps from a low-frequency noise, thicker on moist ground, none on
  // steep ground.
  auto forestDensity = [&](float x, float z) {
    float clump = smooth01(0.36f, 0.52f, fbm(x / 120.0f, z / 120.0f, 2, kSeed + 3));
    float wet = moisture(L, x, z);
    return clump * (0.45f + 0.75f * wet) * (1.0f - smooth01(0.35f, 0.6f, L.slope(x, z)));
  };

  // Ground brush: grass tufts near the player, bushes at the forest edges and in the open; a few
  // variants of each drawn instanced, the bushes as blobs in the distance.
  {
    Group g = makeGroup("groundbrush");
    constexpr int kVariants = 4;
    std::vector<Species> grass{{"grass", {}, {}}}, bushes{{"bush", {}, makeBlobFar(1.3f, kLeafDark), false}};
    for (int v = 0; v < kVariants; ++v) {
      Rng r(uint64_t(v) + 5000);
      bushes[0].variants.push_back(makeBush(r, 1.0f));
      grass[0].variants.push_back(makeGrassTuft(r, 1.0f));
    }
    std::vector<Planting> grassPlants, bushPlants;
    for (int i = 0; i < 4500; ++i) {
      float x = rng.range(150, 1050), z = rng.range(150, 1050);
      if (L.slope(x, z) > 0.5f || glm::length(glm::vec2(x, z) - L.lake) < L.lakeR) continue;
      float wet = moisture(L, x, z), forest = forestDensity(x, z);
      bool bush = i % 6 == 0;
      float keep = bush ? 0.25f + 1.2f * forest * (1.0f - forest) + 0.2f * wet : 0.15f + 0.6f * wet;
      if (rng.uniform() > keep || pathDistance(paths, {x, z}) < (bush ? 3.0f : 1.2f)) continue;
      if (bush && (nearSpawn({x, z}, 5.0f) || glm::length(glm::vec2(x, z) - start) < 10.0f)) continue;
      float s = bush ? rng.range(0.8f, 1.8f) : rng.range(0.4f, 0.8f);
      Planting p{0, (i / 6) % kVariants, {{x, L.at(x, z), z}, 0, s}};
      p.at.yaw = rng.range(0, 360);
      (bush ? bushPlants : grassPlants).push_back(p);
    }
    addInstanced(g.model, g.root, g.mat, "Groundbrush_", grass, grassPlants, {50.0f, 60.0f, 0.0f, false});
    addInstanced(g.model, g.root, g.mat, "Groundbrush_", bushes, bushPlants, {100.0f, 130.0f, 320.0f});
    out.modelWithPrefab(g.model, C::terrainGroupModel("groundbrush"), "prefabs/terrain/groundbrush.json");
  }

  // Trees: spruce and pine up high and on dry ground, broadleaf on the moist low ground; thick in
  // clumps, none in clearings, on paths, at spawn points or in front of the player start. Each
  // species is a few variant meshes drawn instanced, and an impostor card beyond the near range.
  {
    Group g = makeGroup("trees");
    constexpr float kRefHeight = 10.0f;  // the variants' height; each tree scales from it
    constexpr int kVariants = 4;
    enum { kBroadleaf, kConifer, kPine };
    std::vector<Species> species{{"broadleaf", {}, {}}, {"conifer", {}, {}}, {"pine", {}, {}}};
    for (int v = 0; v < kVariants; ++v) {
      Rng r(uint64_t(v) + 777);
      species[kBroadleaf].variants.push_back(makeBroadleaf(r, kRefHeight));
      species[kConifer].variants.push_back(makeConifer(r, kRefHeight));
      species[kPine].variants.push_back(makePine(r, kRefHeight));
    }
    ImpostorAtlas atlas{int(species.size())};
    for (bool snow : {false, true})
      out.png(atlas.paint(sceneryPalette(snow), species), std::string("textures/terrain/") + (snow ? "snow_" : "forest_") + "trees.png");
    for (size_t s = 0; s < species.size(); ++s) {
      species[s].far = atlas.card(species[s].variants.front(), int(s));
      for (MeshData& m : species[s].variants)
        for (auto& uv : m.uvs) uv = atlas.paletteUv(uv);
    }
    std::vector<Planting> plants;
    std::map<std::pair<int, int>, std::vector<Trunk>> trunks;
    constexpr float kCell = 100.0f;
    const glm::vec2 startView(std::sin(glm::radians(kStartYaw)), std::cos(glm::radians(kStartYaw)));
    for (int tries = 0; tries < 14000 && plants.size() < 780; ++tries) {
      float x = rng.range(60, kSize - 60), z = rng.range(60, kSize - 60);
      if (inClearing(x, z, 8) || L.slope(x, z) > 0.6f) continue;
      if (rng.uniform() > forestDensity(x, z)) continue;
      glm::vec2 p(x, z), fromStart = p - start;
      if (pathDistance(paths, p) < 3.5f || nearSpawn(p, 7.0f)) continue;
      // An open field of view from the start toward the hunting ground.
      float along = glm::dot(fromStart, startView);
      if (glm::length(fromStart) < 18.0f || (along > 0 && along < 190.0f && std::abs(glm::dot(fromStart, {-startView.y, startView.x})) < along * 0.6f))
        continue;
      float y = L.at(x, z), wet = moisture(L, x, z);
      float pick = rng.uniform();
      float broadleafShare = glm::clamp(wet * 1.2f - smooth01(30.0f, 60.0f, y) * 0.8f, 0.0f, 0.85f);
      // The trunk's capsule runs up through the crown at the trunk's base radius.
      int kind = kPine;
      float h = 0, trunkRadius = 0;
      if (pick < broadleafShare) {
        kind = kBroadleaf;
        h = rng.range(7, 12);
        trunkRadius = h * 0.05f;
      } else if (rng.uniform() < 0.6f) {
        kind = kConifer;
        h = rng.range(9, 17);
        trunkRadius = h * 0.035f;
      } else {
        h = rng.range(12, 19);
        trunkRadius = h * 0.03f;
      }
      plants.push_back({kind, tries % kVariants, {{x, y - 0.2f, z}, rng.range(0, 360), h / kRefHeight}});
      const std::pair<int, int> key{int(std::floor(x / kCell)), int(std::floor(z / kCell))};
      trunks[key].push_back(Trunk{{x, y - 0.2f + h * 0.45f, z}, trunkRadius, h * 0.9f});
    }
    addInstanced(g.model, g.root, g.mat, "Trees_", species, plants, {kCell, 100.0f, 0.0f});
    // What a bullet strikes: the trunks of each cell as one static compound.
    for (auto& [key, list] : trunks) {
      int n = g.model.addNode(g.root, "Trees_" + std::to_string(key.first) + "_" + std::to_string(key.second));
      g.model.nodes[size_t(n)].collider = Collider::capsuleSet(std::move(list));
    }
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

  // Pipes: a water pipe from the first hut down to the lake, on short stands. It ends where the
  // ground meets the water: a pipe on stands does not run on across open water.
  {
    Group g = makeGroup("pipe");
    std::vector<MeshData> parts;
    glm::vec2 a(huts[0].x, huts[0].z), b = a;
    const glm::vec2 toLake = L.lake - a;
    for (float t = 0, step = 0.25f / glm::length(toLake); t <= 1.0f; t += step) {
      glm::vec2 p = a + toLake * t;
      if (L.at(p.x, p.y) < L.water + 0.1f) break;
      b = p;
    }
    int segs = std::max(1, int(glm::length(b - a) / 6.0f));
    for (int i = 0; i < segs; ++i) {
      glm::vec2 p0 = glm::mix(a, b, float(i) / float(segs)), p1 = glm::mix(a, b, float(i + 1) / float(segs));
      glm::vec3 q0(p0.x, L.at(p0.x, p0.y) + 0.6f, p0.y), q1(p1.x, L.at(p1.x, p1.y) + 0.6f, p1.y);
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
