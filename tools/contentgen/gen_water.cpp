// The lake's water surface. Layer 4 is the water layer: mirrors never draw it, so the surface
// does not reflect itself. The disc reaches a little past the shore line so no gap shows where
// the bowl meets the bank; the terrain covers the rest.
#include "gen_water.h"

#include "mesh.h"
#include "model.h"

namespace contentgen {

namespace {
constexpr int kWaterLayer = 4;
constexpr const char* kModel = "models/effects/lake_water.glb";
constexpr const char* kMaterial = "materials/lake_water.json";
}  // namespace

void writeLakeWater(Output& out, glm::vec3 centre, float radius) {
  // The mirrored sky and shore keep nearly their own colours; looked down into, the lake shows a
  // deep green-blue of its own (lit by the place's light), and a third of the mirror head-on.
  // The waves nudge the mirror's lookup by about a pixel: in the mirror, just above a shore's own
  // reflection lies mirrored sky, and a larger nudge at a grazing view drew it as a pale line
  // along the far bank's waterline.
  const glm::vec4 tint{0.9f, 0.96f, 1.0f, 1.0f};
  const glm::vec4 deep{0.05f, 0.16f, 0.19f, 1.0f};
  out.json({{"shader", "water"},
            {"floats", {{"_Distortion", 0.0012}, {"_WaveSpeed", 0.8}, {"_WaveScale", 0.35}, {"_Reflectivity", 0.35}}},
            {"colors", {{"_Color", {tint.r, tint.g, tint.b, tint.a}}, {"_DeepColor", {deep.r, deep.g, deep.b, deep.a}}}},
            {"textures", nlohmann::json::object()}},
           kMaterial);
  Model m;
  int mat = m.addMaterial({"lake_water", tint, {}, kMaterial});
  int root = m.addNode(-1, kLakeWaterName, centre);
  m.nodes[size_t(root)].layer = kWaterLayer;
  // A flat disc: only its top cap faces the sky.
  const float r = radius * 1.15f;
  MeshData disc = makeCylinder(r, r, 0.01f, 72, true);
  disc.transform(trs({0, -0.01f, 0}));
  m.setMesh(root, std::move(disc), mat);

  nlohmann::json prefab = prefabJson(m, kModel);
  prefab["objects"][0]["components"].push_back({{"type", "Reflection"}, {"enabled", true}, {"fields", {{"reflectionQuality", 1}}}});
  out.model(m, kModel);
  out.json(prefab, kLakeWaterPrefab);
}

}  // namespace contentgen
