#include "animal_skin.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <map>
#include <set>

#include "animal_lods.h"

namespace contentgen {

namespace {

// The level of detail a part node belongs to, by its name's suffix.
size_t levelOf(const std::string& name) {
  for (size_t l = kAnimalLods.size() - 1; l > 0; --l) {
    const std::string suffix = kAnimalLods[l].suffix;
    if (name.size() > suffix.size() && name.ends_with(suffix)) return l;
  }
  return 0;
}

struct Influence {
  int joint;
  float weight;
};

}  // namespace

void addSkinnedBodies(Model& m, int skipMaterial, int eyeMaterial, float blend) {
  const size_t count = m.nodes.size();
  std::vector<int> parent(count, -1);
  for (size_t i = 0; i < count; ++i)
    for (int c : m.nodes[i].children) parent[size_t(c)] = int(i);
  // Nodes are added parents first, so one pass gives every world matrix of the bind pose.
  std::vector<glm::mat4> world(count);
  for (size_t i = 0; i < count; ++i) {
    const Node& n = m.nodes[i];
    const glm::mat4 local = trs(n.position, n.euler, n.scale);
    world[i] = parent[i] >= 0 ? world[size_t(parent[i])] * local : local;
  }

  // Bones: the root and every node a clip moves; a part follows the nearest bone above it.
  std::set<int> animated{0};
  for (const Clip& c : m.clips)
    for (const Channel& ch : c.channels) animated.insert(ch.node);
  auto boneOf = [&](int n) {
    while (n > 0 && !animated.count(n)) n = parent[size_t(n)];
    return std::max(n, 0);
  };
  std::vector<int> joints;        // node of each joint
  std::map<int, int> jointIndex;  // node -> joint
  std::vector<int> parentJoint;   // joint -> joint, -1 for the root
  std::vector<std::vector<int>> childJoints;
  for (int n : animated) {
    jointIndex[n] = int(joints.size());
    joints.push_back(n);
  }
  parentJoint.assign(joints.size(), -1);
  childJoints.resize(joints.size());
  for (size_t j = 1; j < joints.size(); ++j) {
    const int up = jointIndex.at(boneOf(parent[size_t(joints[j])]));
    parentJoint[j] = up;
    childJoints[size_t(up)].push_back(int(j));
  }
  auto origin = [&](int joint) { return glm::vec3(world[size_t(joints[size_t(joint)])][3]); };

  // Near a joint the skin is shared half and half, fading to its own bone alone at `blend` along
  // the limb and sooner on the body's side, so the body round the organs keeps its shape.
  auto influences = [&](int joint, glm::vec3 p) {
    std::vector<Influence> w{{joint, 1.0f}};
    auto share = [&](int other, int at, float reach) {
      const float d = glm::length(p - origin(at));
      const float s = 1.0f - glm::smoothstep(0.0f, reach, d);
      if (s > 0.01f) w.push_back({other, s});
    };
    // The root is no limb: the body's own bone never shares with it.
    if (parentJoint[size_t(joint)] > 0) share(parentJoint[size_t(joint)], joint, blend);
    if (joint == 0) return w;
    // Only the nearest child: a torso corner sits by one leg at a time.
    int nearest = -1;
    const float bodySide = 0.5f * blend;
    float best = bodySide;
    for (int c : childJoints[size_t(joint)]) {
      const float d = glm::length(p - origin(c));
      if (d < best) best = d, nearest = c;
    }
    if (nearest >= 0) share(nearest, nearest, bodySide);
    // The bone's own share is what the neighbours leave: half and half right at a joint.
    for (size_t k = 1; k < w.size(); ++k) {
      w[k].weight *= 0.5f;
      w[0].weight -= w[k].weight;
    }
    return w;
  };

  Skin skin;
  skin.name = "Skeleton";
  skin.joints = joints;
  for (int n : joints) skin.inverseBind.push_back(glm::inverse(world[size_t(n)]));
  const int skinIndex = int(m.skins.size());
  m.skins.push_back(std::move(skin));

  // (level, material) -> the joined mesh
  std::map<std::pair<size_t, int>, MeshData> bodies;
  for (size_t i = 0; i < count; ++i) {
    const Node& n = m.nodes[i];
    if (n.mesh < 0 || n.skin >= 0) continue;
    const MeshEntry& e = m.meshes[size_t(n.mesh)];
    if (e.material == skipMaterial || e.data.empty()) continue;
    MeshData part = e.data;
    part.transform(world[i]);
    const int joint = jointIndex.at(boneOf(int(i)));
    part.joints.resize(part.positions.size());
    part.weights.resize(part.positions.size());
    for (size_t v = 0; v < part.positions.size(); ++v) {
      std::vector<Influence> w = influences(joint, part.positions[v]);
      glm::u8vec4 j(0);
      glm::vec4 wt(0);
      for (size_t k = 0; k < w.size(); ++k) {
        j[int(k)] = uint8_t(w[k].joint);
        wt[int(k)] = w[k].weight;
      }
      part.joints[v] = j;
      part.weights[v] = wt;
    }
    MeshData& body = bodies[{levelOf(n.name), e.material}];
    const uint32_t base = uint32_t(body.positions.size());
    body.positions.insert(body.positions.end(), part.positions.begin(), part.positions.end());
    body.normals.insert(body.normals.end(), part.normals.begin(), part.normals.end());
    body.uvs.insert(body.uvs.end(), part.uvs.begin(), part.uvs.end());
    body.joints.insert(body.joints.end(), part.joints.begin(), part.joints.end());
    body.weights.insert(body.weights.end(), part.weights.begin(), part.weights.end());
    for (uint32_t idx : part.indices) body.indices.push_back(base + idx);
  }
  for (auto& [key, body] : bodies) {
    const auto [level, material] = key;
    const AnimalLod& lod = kAnimalLods[level];
    const int node = m.addNode(-1, std::string(material == eyeMaterial ? "SkinEyes" : "Skin") + lod.suffix);
    m.setMesh(node, std::move(body), material);
    Node& n = m.nodes[size_t(node)];
    n.skin = skinIndex;
    n.minDrawDistance = level > 0 ? kAnimalLods[level - 1].upTo : 0.0f;
    n.maxDrawDistance = lod.upTo;
  }
}

void removeSkinnedBodies(Model& m) {
  // They were added last, nodes and meshes both, so they come off the ends.
  while (!m.nodes.empty() && m.nodes.back().skin >= 0) {
    if (m.nodes.back().mesh == int(m.meshes.size()) - 1) m.meshes.pop_back();
    m.nodes.pop_back();
  }
  m.skins.clear();
}

nlohmann::json drawnBySkin(nlohmann::json prefab, const Model& live, const std::string& liveGltf) {
  std::set<std::string> joined;  // the materials the skinned bodies took over
  for (const Node& n : live.nodes)
    if (n.skin >= 0 && n.mesh >= 0) joined.insert(live.materials[size_t(live.meshes[size_t(n.mesh)].material)].asset);
  auto isPart = [&](const nlohmann::json& c) {
    if (c.value("type", "") != "MeshRenderer") return false;
    const auto& mats = c["fields"]["materials"];
    return !mats.empty() && joined.count(mats[0]["asset"].get<std::string>()) > 0;
  };
  auto isLevel = [](const std::string& name) {
    for (size_t l = 1; l < std::size(kAnimalLods); ++l) {
      const std::string_view suffix = kAnimalLods[l].suffix;
      if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
    }
    return false;
  };
  std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& o) {
    auto& comps = o["components"];
    comps.erase(std::remove_if(comps.begin(), comps.end(), isPart), comps.end());
    auto& kids = o["children"];
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [&](const nlohmann::json& k) {
                                return isLevel(k["name"].get<std::string>()) && k["children"].empty() &&
                                       std::all_of(k["components"].begin(), k["components"].end(), isPart);
                              }),
               kids.end());
    for (auto& k : kids) strip(k);
  };
  nlohmann::json& root = prefab["objects"][0];
  strip(root);
  for (const Node& n : live.nodes) {
    if (n.skin < 0 || n.mesh < 0) continue;
    const MeshEntry& e = live.meshes[size_t(n.mesh)];
    nlohmann::json f = {{"mesh", {{"asset", liveGltf + "#" + e.name}}},
                        {"materials", nlohmann::json::array({{{"asset", live.materials[size_t(e.material)].asset}}})}};
    if (!n.castShadows) f["castShadows"] = false;
    if (n.minDrawDistance > 0) f["minDrawDistance"] = n.minDrawDistance;
    if (n.maxDrawDistance > 0) f["maxDrawDistance"] = n.maxDrawDistance;
    root["children"].push_back({{"name", n.name},
                                {"tag", "Untagged"},
                                {"layer", root["layer"]},
                                {"active", true},
                                {"transform", {{"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}}},
                                {"components", nlohmann::json::array({{{"type", "MeshRenderer"}, {"enabled", true}, {"fields", f}}})},
                                {"children", nlohmann::json::array()}});
  }
  return prefab;
}

}  // namespace contentgen
