/*
 * Supplies meshes and materials by path: names under the built-in prefix are generated in code,
 * and other paths go to a cache over the content roots. LoadMeshAsset and LoadMaterialAsset make
 * that choice. Shapes are generated in the renderer's convention and then turned into asset
 * meshes, so they convert like meshes from files. Built-in meshes are made once and shared, while
 * a built-in material is a new object on each call. Failures return null with a message in error.
 */
#include "platform/render/BuiltinAssets.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

#include "platform/assets/AssetCache.h"
#include "platform/render/AssetConvert.h"
#include "platform/scene/ContentRoots.h"

namespace platform {

namespace {

constexpr std::string_view kPrefix = "builtin/";

// A quad with centre c, outward normal n and half-extents along the right and
// up of a viewer outside; clockwise seen from there.
void addQuad(RenderMeshData& m, glm::vec3 c, glm::vec3 n, glm::vec3 right, glm::vec3 up, glm::vec2 uvScale = {1, 1}) {
  // Taken before the corners are added, so the indices refer to this quad's own four vertices.
  // Sharing none with its neighbours keeps normals and uvs separate at the edges.
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 corners[4] = {c - right + up, c + right + up, c + right - up, c - right - up};
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[i] * uvScale);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

RenderMeshData makeCube() {
  RenderMeshData m;
  // Half-axes, giving a cube of side 1. The right vector of a face is what a left-handed viewer
  // outside sees: facing the +Z side, right is -X. A wrong sign would reverse the winding and hide
  // the face.
  const glm::vec3 X(0.5f, 0, 0), Y(0, 0.5f, 0), Z(0, 0, 0.5f);
  addQuad(m, Z, {0, 0, 1}, -X, Y);
  addQuad(m, -Z, {0, 0, -1}, X, Y);
  addQuad(m, X, {1, 0, 0}, Z, Y);
  addQuad(m, -X, {-1, 0, 0}, -Z, Y);
  addQuad(m, Y, {0, 1, 0}, X, Z);
  addQuad(m, -Y, {0, -1, 0}, X, -Z);
  return m;
}

RenderMeshData makeSphere(int rings, int segments) {
  RenderMeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float theta = v * glm::pi<float>();  // from the top
    // The last column repeats the first one's positions with the other end of the u range; without
    // it the texture would run backwards across the final strip.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float phi = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
      m.positions.push_back(n * 0.5f);
      m.normals.push_back(n);
      // u is mirrored because phi grows towards the viewer's left, and v is flipped because the
      // rings start at the top while v = 0 is at the bottom.
      m.uvs.push_back({1.0f - u, 1.0f - v});
    }
  }
  // Vertices per ring, including the repeated one. With 24 segments this is 25, so r = 1, s = 2
  // gives a = 27, b = 28, c = 52 and d = 53.
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // phi grows from +Z towards +X, which is to the left of a viewer outside:
      // a is top-right, b top-left, c bottom-right, d bottom-left.
      // At the poles one of the two triangles has no area.
      if (r != 0) m.indices.insert(m.indices.end(), {a, d, b});
      if (r != rings - 1) m.indices.insert(m.indices.end(), {a, c, d});
    }
  return m;
}

std::shared_ptr<const MeshData> make(std::string_view name) {
  RenderMeshData m;
  if (name == "cube") {
    m = makeCube();
  } else if (name == "sphere") {
    m = makeSphere(16, 24);
  } else if (name == "quad") {
    // Faces -Z, so it is seen when looking along +Z.
    addQuad(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
  } else if (name == "plane") {
    // 10 x 10 cells so per-vertex light and fog vary across it.
    constexpr int kCells = 10;
    // Cell centres run from -4.5 to 4.5, so the plane covers -5 to 5 on both axes. Each cell has
    // its own full uv square, which repeats a texture ten times each way.
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        addQuad(m, {x - 4.5f, 0, z - 4.5f}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
  } else {
    return nullptr;
  }
  return std::make_shared<const MeshData>(ToAssetMesh(m, std::string(name)));
}

bool parseHexColor(std::string_view hex, glm::vec4& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Six digits leave alpha at 1. For example, ff8000 gives 1, 0.502, 0, 1.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    const std::string byte(hex.substr(i * 2, 2));
    char* end = nullptr;
    const long v = std::strtol(byte.c_str(), &end, 16);
    // strtol stops at the first character it cannot use, so a pair such as 8g ends early and is
    // refused.
    if (end != byte.c_str() + 2) return false;
    c[i] = static_cast<float>(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// One cache per set of content roots (tests change them).
std::shared_ptr<AssetCache> contentCache() {
  static std::mutex mutex;
  static std::shared_ptr<AssetCache> cache;
  std::lock_guard lock(mutex);
  if (!cache || cache->Roots() != ContentRoots::Get()) cache = std::make_shared<AssetCache>(ContentRoots::Get());
  // Callers share ownership, so a cache replaced after a change of roots lives on until their load
  // is finished.
  return cache;
}

}  // namespace

// substr shortens its count to the string's length, so a path shorter than the prefix compares
// unequal instead of throwing.
bool IsBuiltinAsset(std::string_view path) { return path.substr(0, kPrefix.size()) == kPrefix; }

std::shared_ptr<const MeshData> BuiltinMesh(std::string_view path, std::string& error) {
  static std::mutex mutex;
  // std::less<> allows lookup by string_view without building a string.
  static std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> meshes;
  if (!IsBuiltinAsset(path)) {
    error = std::string(path) + ": not a built-in mesh";
    return nullptr;
  }
  const std::string_view name = path.substr(kPrefix.size());
  // Held through lookup and creation, so two threads asking for the same shape get one mesh.
  // Unknown names are not stored.
  std::lock_guard lock(mutex);
  auto it = meshes.find(name);
  if (it != meshes.end()) return it->second;
  auto mesh = make(name);
  if (!mesh) {
    error = std::string(path) + ": no such built-in mesh (cube, sphere, quad, plane)";
    return nullptr;
  }
  meshes.emplace(std::string(name), mesh);
  return mesh;
}

std::shared_ptr<const MaterialData> BuiltinMaterial(std::string_view path, std::string& error) {
  if (!IsBuiltinAsset(path)) {
    error = std::string(path) + ": not a built-in material";
    return nullptr;
  }
  std::string_view name = path.substr(kPrefix.size());
  std::string_view colour;
  // Splits a name such as lit#ff8000 into shader and colour. Without a colour, or with nothing
  // after the '#', the material is white.
  if (auto hash = name.find('#'); hash != std::string_view::npos) {
    colour = name.substr(hash + 1);
    name = name.substr(0, hash);
  }
  if (name != "lit" && name != "unlit") {
    error = std::string(path) + ": no such built-in material (lit, unlit)";
    return nullptr;
  }
  auto m = std::make_shared<MaterialData>();
  m->shader = std::string(name);
  glm::vec4 c(1.0f);
  if (!colour.empty() && !parseHexColor(colour, c)) {
    error = std::string(path) + ": the colour after '#' must be hex rrggbb or rrggbbaa";
    return nullptr;
  }
  m->colors["_Color"] = c;
  return m;
}

std::shared_ptr<const MeshData> LoadMeshAsset(const std::string& path, std::string& error) {
  if (IsBuiltinAsset(path)) return BuiltinMesh(path, error);
  auto r = contentCache()->LoadMesh(path);
  // error is written only on failure, so callers should test the returned pointer and not the
  // string.
  if (!r.asset) error = r.error;
  return r.asset;
}

std::shared_ptr<const MaterialData> LoadMaterialAsset(const std::string& path, std::string& error) {
  if (IsBuiltinAsset(path)) return BuiltinMaterial(path, error);
  auto r = contentCache()->LoadMaterial(path);
  if (!r.asset) error = r.error;
  return r.asset;
}

}  // namespace platform
