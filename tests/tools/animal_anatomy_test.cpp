// The generated animals as a hunter meets them: every clip the AI plays exists, planted feet hold
// still through each gait, the organs stay inside the body at every frame, and the budgets hold.
// Poses are computed from the glTF files alone, as any engine would.
#include <array>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "contentgen/contracts.h"

namespace fs = std::filesystem;
namespace C = contentgen::contract;
using nlohmann::json;

namespace {

// The paths given to load() and loadJson(), and the coat texture's path, are relative to this
// folder.
const fs::path kContent = WILDSCOPE_BUILD_CONTENT;

// A failed load is recorded with EXPECT, since ASSERT cannot leave a function that returns a
// value. The caller still gets a model, perhaps an empty one, and goes on.
tinygltf::Model load(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  EXPECT_TRUE(loader.LoadBinaryFromFile(&m, &err, &warn, (kContent / path).string())) << path << ": " << err;
  return m;
}

// With exceptions turned off in the parser, a missing or malformed file gives a discarded value
// here instead of a throw.
json loadJson(const std::string& path) {
  std::ifstream f(kContent / path);
  return json::parse(f, nullptr, false);
}

// Looks only at the first object of the prefab. The pointer reaches into `prefab`, so it is good
// only while that json lives; null means no such component.
const json* aiFields(const json& prefab) {
  for (const json& c : prefab["objects"][0]["components"])
    if (c.value("type", "") == "AnimalAI") return &c["fields"];
  return nullptr;
}

// A typed pointer to an accessor's first element: a view at byte 4096 and an accessor offset of 48
// give byte 4144 of the buffer. The elements are taken as tightly packed and T must match the
// stored type, as neither is checked here. The pointer lives as long as the model.
template <class T>
const T* data(const tinygltf::Model& m, int accessor) {
  const auto& a = m.accessors[size_t(accessor)];
  const auto& v = m.bufferViews[size_t(a.bufferView)];
  return reinterpret_cast<const T*>(m.buffers[size_t(v.buffer)].data.data() + v.byteOffset + a.byteOffset);
}

// A model posed at a time of one clip: world matrices of every node.
class Pose {
 public:
  // glTF lists only children, so the links are turned round once here; -1 marks a root. The model
  // is held by reference and must outlive the pose.
  explicit Pose(const tinygltf::Model& m) : m_(m), parent_(m.nodes.size(), -1) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
      for (int c : m.nodes[i].children) parent_[size_t(c)] = int(i);
  }
  const tinygltf::Animation* clip(const std::string& name) const {
    for (const auto& a : m_.animations)
      if (a.name == name) return &a;
    return nullptr;
  }
  // A clip lasts as long as its longest sampler. The last key time is read from the accessor's
  // stated maximum, which glTF requires for animation inputs.
  float length(const tinygltf::Animation& a) const {
    float l = 0;
    for (const auto& s : a.samplers) l = std::max(l, float(m_.accessors[size_t(s.input)].maxValues[0]));
    return l;
  }
  // Sets the rest transforms, lets the clip's channels overwrite them, then rebuilds the world
  // matrices. Call it before world() or position(), which have nothing to read until then. A null
  // clip gives the rest pose, and nodes the clip leaves alone stay at rest.
  void at(const tinygltf::Animation* a, float t) {
    t_.assign(m_.nodes.size(), glm::vec3(0));
    s_.assign(m_.nodes.size(), glm::vec3(1));
    r_.assign(m_.nodes.size(), glm::quat(1, 0, 0, 0));
    for (size_t i = 0; i < m_.nodes.size(); ++i) {
      const auto& n = m_.nodes[i];
      if (n.translation.size() == 3) t_[i] = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
      if (n.scale.size() == 3) s_[i] = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
      // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
      if (n.rotation.size() == 4) r_[i] = glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
    }
    if (a)
      for (const auto& ch : a->channels) {
        const auto& sm = a->samplers[size_t(ch.sampler)];
        const auto& in = m_.accessors[size_t(sm.input)];
        const float* times = data<float>(m_, sm.input);
        // Finds the key pair around t and stops at the last but one key, so that k + 1 stays in
        // range. With keys at 0, 0.5 and 1.0 and t = 0.7, k ends at 1 and f becomes 0.2 / 0.5 =
        // 0.4.
        size_t k = 0;
        while (k + 2 < in.count && times[k + 1] <= t) ++k;
        const float span = in.count > 1 ? times[k + 1] - times[k] : 1.0f;
        // The clamp holds the first key before the clip starts and the last one after it ends. The
        // small floor on the span avoids a division by zero when two keys share a time; a lone key
        // is used as it is.
        const float f = in.count > 1 ? glm::clamp((t - times[k]) / std::max(span, 1e-6f), 0.0f, 1.0f) : 0.0f;
        const size_t k1 = std::min(k + 1, size_t(in.count - 1));
        const size_t node = size_t(ch.target_node);
        if (ch.target_path == "rotation") {
          const glm::vec4* q = data<glm::vec4>(m_, sm.output);
          const glm::quat a0(q[k].w, q[k].x, q[k].y, q[k].z), a1(q[k1].w, q[k1].x, q[k1].y, q[k1].z);
          // Slerp keeps the rotation at unit length and goes the short way round, even if
          // neighbouring keys have opposite signs.
          r_[node] = glm::slerp(a0, a1, f);
        } else {
          const glm::vec3* v = data<glm::vec3>(m_, sm.output);
          (ch.target_path == "translation" ? t_ : s_)[node] = glm::mix(v[k], v[k1], f);
        }
      }
    world_.assign(m_.nodes.size(), glm::mat4(1));
    // Clearing the flags makes world() drop the matrices of the previous time.
    done_.assign(m_.nodes.size(), false);
    for (size_t i = 0; i < m_.nodes.size(); ++i) world(int(i));
  }
  // Works up to the root by recursion and keeps each result, so a node may come before its parent
  // in the file and is still computed once per pose. The reference shows the new pose after the
  // next at().
  const glm::mat4& world(int i) {
    if (!done_[size_t(i)]) {
      // Scale applies first, then rotation, then translation, as glTF defines a node's transform.
      glm::mat4 local = glm::translate(glm::mat4(1), t_[size_t(i)]) * glm::mat4_cast(r_[size_t(i)]) * glm::scale(glm::mat4(1), s_[size_t(i)]);
      world_[size_t(i)] = parent_[size_t(i)] >= 0 ? world(parent_[size_t(i)]) * local : local;
      done_[size_t(i)] = true;
    }
    return world_[size_t(i)];
  }
  // The fourth column of the matrix is where the node's origin lands in the world.
  glm::vec3 position(int i) { return glm::vec3(world(i)[3]); }
  int parent(int i) const { return parent_[size_t(i)]; }

 private:
  const tinygltf::Model& m_;
  std::vector<int> parent_;
  std::vector<glm::vec3> t_, s_;
  std::vector<glm::quat> r_;
  std::vector<glm::mat4> world_;
  std::vector<bool> done_;
};

// The order of the corners matters: inside() takes the side a triangle faces from it.
struct Tri {
  glm::vec3 a, b, c;
};
// The vertex indices of the triangle starting at index `i` of a primitive.
std::array<uint32_t, 3> corners(const tinygltf::Model& m, const tinygltf::Primitive& p, size_t i) {
  // Indices are read as 16 bits wide when the accessor says so and as 32 bits otherwise.
  const bool shorts = m.accessors[size_t(p.indices)].componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  std::array<uint32_t, 3> idx{};
  for (size_t k = 0; k < 3; ++k) idx[k] = shorts ? data<uint16_t>(m, p.indices)[i + k] : data<uint32_t>(m, p.indices)[i + k];
  return idx;
}

// The triangles of a node's mesh, in the node's space.
std::vector<Tri> triangles(const tinygltf::Model& m, int node) {
  std::vector<Tri> out;
  // A node without a mesh gives an empty list, which the zone test uses to catch a zone hung from
  // the wrong parent.
  if (m.nodes[size_t(node)].mesh < 0) return out;
  for (const auto& p : m.meshes[size_t(m.nodes[size_t(node)].mesh)].primitives) {
    const glm::vec3* pos = data<glm::vec3>(m, p.attributes.at("POSITION"));
    const auto& ia = m.accessors[size_t(p.indices)];
    for (size_t i = 0; i + 2 < ia.count; i += 3) {
      const std::array<uint32_t, 3> idx = corners(m, p, i);
      out.push_back({pos[idx[0]], pos[idx[1]], pos[idx[2]]});
    }
  }
  return out;
}

// Inside a union of closed shells: the signed crossings of a ray out of the point do not cancel.
bool inside(const std::vector<Tri>& tris, glm::vec3 p) {
  // The direction is skewed against all three axes, so the ray is unlikely to graze the faces or
  // edges of box-like parts.
  const glm::vec3 d = glm::normalize(glm::vec3(0.31f, 0.87f, 0.38f));
  int winding = 0;
  for (const Tri& t : tris) {
    const glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a, h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    // The ray runs along the triangle's plane, or the triangle has no area; dividing by det would
    // blow up.
    if (std::fabs(det) < 1e-12f) continue;
    const glm::vec3 s = p - t.a;
    const float u = glm::dot(s, h) / det;
    if (u < 0 || u > 1) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) / det;
    if (v < 0 || u + v > 1) continue;
    // A hit at or behind the point is not on the ray.
    if (glm::dot(e2, q) / det <= 0) continue;
    // Leaving a shell counts +1 and entering one -1. From outside, a shell in the way gives -1 + 1
    // = 0; from within two overlapping shells the sum is +2, which an odd-even count would take
    // for outside. This needs triangles wound the same way over the whole shell.
    winding += glm::dot(glm::cross(e1, e2), d) > 0 ? 1 : -1;
  }
  return winding != 0;
}

// Gives an empty object for a node without a collider, so callers test for "type" before they read
// anything else.
json nodeExtras(const tinygltf::Model& m, int node) {
  const auto& e = m.nodes[size_t(node)].extras;
  if (!e.IsObject()) return json::object();
  json j = json::object();
  if (e.Has("collider")) {
    const auto& c = e.Get("collider");
    j["type"] = c.Get("type").Get<std::string>();
    auto v3 = [&](const char* k) {
      const auto& a = c.Get(k);
      return glm::vec3(float(a.Get(0).GetNumberAsDouble()), float(a.Get(1).GetNumberAsDouble()), float(a.Get(2).GetNumberAsDouble()));
    };
    const glm::vec3 ctr = v3("center");
    j["center"] = {-ctr.x, ctr.y, ctr.z};  // the file's frame mirrors X
    if (c.Has("radius")) j["radius"] = c.Get("radius").GetNumberAsDouble();
    if (c.Has("size")) {
      // The size is an extent without a sign, so unlike the centre it needs no mirroring.
      const glm::vec3 s = v3("size");
      j["size"] = {s.x, s.y, s.z};
    }
  }
  return j;
}

// Points of a zone's collider that must lie inside the body: its centre and, for organs, its skin.
std::vector<glm::vec3> zonePoints(const json& c, bool organ) {
  const glm::vec3 ctr(c["center"][0], c["center"][1], c["center"][2]);
  std::vector<glm::vec3> pts = {ctr};
  if (!organ) return pts;
  if (c["type"] == "sphere") {
    // Testing at 95% of the radius leaves a little room for an organ that just touches the
    // surface: a radius of 0.1 is probed at 0.095 in six directions.
    const float r = c["radius"].get<float>() * 0.95f;
    for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
      pts.push_back(ctr + d * r);
  } else {
    // Whatever is not a sphere is taken as a box and must have a size. The three low bits of i
    // pick the corner's signs: i = 5 gives +x, -y, +z. The corners are drawn in by the same 5%.
    const glm::vec3 h = glm::vec3(c["size"][0], c["size"][1], c["size"][2]) * 0.5f * 0.95f;
    for (int i = 0; i < 8; ++i) pts.push_back(ctr + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  }
  return pts;
}

std::vector<std::string> clipsOf(const tinygltf::Model& m) {
  std::vector<std::string> out;
  for (const auto& a : m.animations) out.push_back(a.name);
  return out;
}

}  // namespace

TEST(AnimalAnatomy, EveryClipTheAiPlaysExistsForEveryKind) {
  for (auto kind : C::kAnimalKinds) {
    SCOPED_TRACE(std::string(kind));
    const auto m = load(C::animalModel(kind));
    const auto names = clipsOf(m);
    const std::set<std::string> have(names.begin(), names.end());
    // The clips the AI asks for by name, and its defaults for the ones the prefab leaves out.
    const json prefab = loadJson(C::animalPrefab(kind));
    const json* ai = aiFields(prefab);
    ASSERT_NE(ai, nullptr);
    // Clip names from the contract and from the prefab are both checked, so a rename on one side
    // alone shows up as a missing clip.
    std::vector<std::string> wanted = {std::string(C::kClipIdle), std::string(C::kClipWalk), std::string(C::kClipTrot),
                                       std::string(C::kClipRun), std::string(C::kClipGraze), std::string(C::kClipAlert),
                                       std::string(C::kClipDeath)};
    if (C::isAggressive(kind)) wanted.push_back(std::string(C::kClipAttack));
    for (const char* f : {"idleClip", "walkClip", "trotClip", "runClip", "grazeClip", "alertClip", "deathClip"})
      if (ai->contains(f)) wanted.push_back((*ai)[f]);
    for (const std::string& c : wanted) EXPECT_TRUE(have.count(c)) << c;
  }
}

// A planted foot moves less than a few centimetres over the ground while the animal walks, trots
// or runs at the speed its AI plays that clip for.
TEST(AnimalAnatomy, PlantedFeetHoldStillThroughEveryGait) {
  // Pairs each gait with the prefab field that holds the ground speed its clip is made for.
  const std::vector<std::pair<std::string, const char*>> gaits = {
      {std::string(C::kClipWalk), "walkClipSpeed"}, {std::string(C::kClipTrot), "trotClipSpeed"}, {std::string(C::kClipRun), "runClipSpeed"}};
  for (auto kind : C::kAnimalKinds) {
    const auto m = load(C::animalModel(kind));
    const json prefab = loadJson(C::animalPrefab(kind));
    const json* ai = aiFields(prefab);
    ASSERT_NE(ai, nullptr) << kind;
    std::vector<int> feet;
    // Feet are found by name prefix: rfind at position 0 matches only names that begin with
    // "Foot".
    for (size_t i = 0; i < m.nodes.size(); ++i)
      if (m.nodes[i].name.rfind("Foot", 0) == 0) feet.push_back(int(i));
    ASSERT_GE(feet.size(), 2u) << kind;
    Pose pose(m);
    for (const auto& [clip, speedField] : gaits) {
      SCOPED_TRACE(std::string(kind) + " " + clip);
      const auto* a = pose.clip(clip);
      ASSERT_NE(a, nullptr);
      ASSERT_TRUE(ai->contains(speedField));
      const float v = (*ai)[speedField].get<float>(), len = pose.length(*a);
      constexpr int kSteps = 400;
      float worst = 0;
      int planted = 0;
      for (int f : feet) {
        bool down = false;
        glm::vec3 from{0};
        // Two loops, so a stance across the seam is measured whole.
        for (int k = 0; k <= 2 * kSteps; ++k) {
          // t runs on through the second loop while fmod wraps the pose. At k = 600 the pose is
          // halfway through the clip, but the animal has covered one and a half loops of ground.
          const float t = len * float(k) / float(kSteps);
          pose.at(a, std::fmod(t, len));
          // The clip plays on the spot, so the ground covered is added here. At 1.2 m/s and t =
          // 0.5 s that is 0.6 m, and a planted foot must have moved back by as much in the clip
          // for the sum to hold still.
          const glm::vec3 p = pose.position(f) + glm::vec3(0, 0, v * t);  // the animal walks along +Z
          // Below one centimetre the foot counts as standing.
          if (p.y < 0.01f) {
            // The slide is measured from the spot where the foot came down, not from the step
            // before, so a slow drift adds up over the stance.
            if (!down) from = p, down = true, ++planted;
            worst = std::max(worst, glm::length(glm::vec2(p.x - from.x, p.z - from.z)));
          } else {
            down = false;
          }
        }
      }
      // Without this, feet that never reach the ground would pass with a slide of zero. The count
      // is the total over all feet, not one per foot.
      EXPECT_GE(planted, int(feet.size()));
      EXPECT_LT(worst, 0.04f) << "a planted foot slides";
      std::printf("foot slide %-13s %-5s %.1f mm\n", std::string(kind).c_str(), clip.c_str(), worst * 1000.0f);
    }
  }
}

// Brain, heart and lungs lie wholly inside the part they hang from, head and body zones centre in
// it, through every frame of every clip.
TEST(AnimalAnatomy, ZonesStayInsideTheBodyAtEveryFrameOfEveryClip) {
  for (auto kind : C::kAnimalKinds) {
    SCOPED_TRACE(std::string(kind));
    const auto m = load(C::animalModel(kind));
    Pose pose(m);
    // The parts are rigid, so their triangles are collected once, in the part's own space, and
    // serve every clip and frame.
    struct Zone {
      int node, part;
      std::vector<glm::vec3> points;
      std::vector<Tri> tris;
    };
    std::vector<Zone> zones;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const json e = nodeExtras(m, int(i));
      if (!e.contains("type")) continue;
      const std::string name = m.nodes[i].name;
      const bool organ = name == C::kOrganBrain || name == C::kOrganHeart || name == C::kOrganLungs;
      if (!organ && name != C::kHeadZone && name != C::kBodyZone) continue;
      const int part = pose.parent(int(i));
      zones.push_back({int(i), part, zonePoints(e, organ), triangles(m, part)});
      ASSERT_FALSE(zones.back().tris.empty()) << name << " hangs from a part without a mesh";
    }
    // Three organs and two hit zones. Without this count, a model that lacks a zone would pass
    // with nothing tested.
    ASSERT_EQ(zones.size(), 5u);
    for (const auto& a : m.animations) {
      const float len = pose.length(a);
      // Thirteen samples, both ends of the clip included.
      for (int k = 0; k <= 12; ++k) {
        pose.at(&a, len * float(k) / 12.0f);
        for (const Zone& z : zones) {
          // Bringing the few points into the part's space is cheaper than moving all of its
          // triangles into the world. As the zone hangs directly from the part, the result is the
          // zone's own local transform.
          const glm::mat4 toPart = glm::inverse(pose.world(z.part)) * pose.world(z.node);
          for (const glm::vec3& p : z.points)
            EXPECT_TRUE(inside(z.tris, glm::vec3(toPart * glm::vec4(p, 1))))
                << m.nodes[size_t(z.node)].name << " pokes out in " << a.name << " at " << k << "/12";
        }
      }
    }
  }
}

// Union-find lookup that shortens the chain as it climbs. With 3 -> 2 -> 1 -> 0, looking up 3
// points it at 1, steps there and then ends at 0. A root is a vertex that points to itself.
uint32_t find(std::vector<uint32_t>& root, uint32_t v) {
  while (root[v] != v) v = root[v] = root[root[v]];
  return v;
}
// Hangs the root of a's set under that of b's. Joining two vertices already in one set changes
// nothing.
void join(std::vector<uint32_t>& root, uint32_t a, uint32_t b) { root[find(root, a)] = find(root, b); }

// The skinned body (the nearest level) posed the way any engine skins it: vertex by vertex, the
// weighted sum of each joint's world matrix times its inverse bind matrix. `shell` gets each
// triangle's closed shell (the triangles joined through shared vertices).
std::vector<Tri> skinnedTriangles(const tinygltf::Model& m, int node, Pose& pose, std::vector<int>* shell = nullptr) {
  std::vector<Tri> out;
  std::vector<uint32_t> root, corner;
  const auto& skin = m.skins[size_t(m.nodes[size_t(node)].skin)];
  const glm::mat4* ibm = data<glm::mat4>(m, skin.inverseBindMatrices);
  std::vector<glm::mat4> palette;
  // JOINTS_0 values index this palette, which follows the order of skin.joints and not the node
  // numbers. The inverse bind matrix takes a vertex from the bind pose into the joint's space, and
  // the joint's world matrix carries it to the current pose, so pose.at() must have run. The mesh
  // node's own transform plays no part, as glTF prescribes.
  for (size_t j = 0; j < skin.joints.size(); ++j) palette.push_back(pose.world(skin.joints[j]) * ibm[j]);
  for (const auto& p : m.meshes[size_t(m.nodes[size_t(node)].mesh)].primitives) {
    const auto& pa = m.accessors[size_t(p.attributes.at("POSITION"))];
    const glm::vec3* pos = data<glm::vec3>(m, p.attributes.at("POSITION"));
    // Joints are read as bytes and weights as floats, so the file must store them that way.
    const glm::u8vec4* jt = data<glm::u8vec4>(m, p.attributes.at("JOINTS_0"));
    const glm::vec4* wt = data<glm::vec4>(m, p.attributes.at("WEIGHTS_0"));
    std::vector<glm::vec3> posed(pa.count);
    root.resize(pa.count);
    for (size_t v = 0; v < pa.count; ++v) root[v] = uint32_t(v);
    for (size_t v = 0; v < pa.count; ++v) {
      // The sum has to start from the zero matrix; starting from identity would add the unposed
      // vertex to the result.
      glm::mat4 s(0.0f);
      for (int k = 0; k < 4; ++k) s += palette[jt[v][k]] * wt[v][k];
      posed[v] = glm::vec3(s * glm::vec4(pos[v], 1));
    }
    const auto& ia = m.accessors[size_t(p.indices)];
    for (size_t i = 0; i + 2 < ia.count; i += 3) {
      const std::array<uint32_t, 3> idx = corners(m, p, i);
      out.push_back({posed[idx[0]], posed[idx[1]], posed[idx[2]]});
      if (shell) {
        for (size_t k = 1; k < 3; ++k) join(root, idx[0], idx[k]);
        corner.push_back(idx[0]);
      }
    }
  }
  // The sets are looked up only after the last join, because a root found earlier could since have
  // been hung under another one.
  if (shell)
    for (uint32_t c : corner) shell->push_back(int(find(root, c)));
  return out;
}

// Inside a union of closed shells that may each fold over itself where the skin bends: inside
// when the crossings of some one shell do not cancel.
bool insideSome(const std::vector<Tri>& tris, const std::vector<int>& shell, glm::vec3 p) {
  // `shell` runs parallel to `tris`. The shells are judged one at a time because a folded one can
  // count -1 at a point where its neighbour counts +1; taken together they would cancel and the
  // point would seem to be outside.
  std::map<int, std::vector<Tri>> byShell;
  for (size_t t = 0; t < tris.size(); ++t) byShell[shell[t]].push_back(tris[t]);
  for (const auto& [id, part] : byShell)
    if (inside(part, p)) return true;
  return false;
}

// Each kind is one skinned body per level: at most four joints a vertex, weights summing to one,
// some vertices shared between bones; posed at every frame of every clip the body still holds
// brain, heart and lungs whole and the head and body zones' centres, and in the bind pose it lies
// where the rigid parts do.
TEST(AnimalAnatomy, SkinnedBodyHoldsTheZonesAtEveryFrameOfEveryClip) {
  for (auto kind : C::kAnimalKinds) {
    SCOPED_TRACE(std::string(kind));
    const auto m = load(C::animalModel(kind));
    ASSERT_EQ(m.skins.size(), 1u);
    // Only the exact name matches, so nodes with a level suffix are left out.
    int body = -1;
    for (size_t i = 0; i < m.nodes.size(); ++i)
      if (m.nodes[i].name == "Skin") body = int(i);
    ASSERT_GE(body, 0);
    ASSERT_EQ(m.nodes[size_t(body)].skin, 0);
    size_t shared = 0;
    for (const auto& p : m.meshes[size_t(m.nodes[size_t(body)].mesh)].primitives) {
      const auto& wa = m.accessors[size_t(p.attributes.at("WEIGHTS_0"))];
      const glm::vec4* wt = data<glm::vec4>(m, p.attributes.at("WEIGHTS_0"));
      for (size_t v = 0; v < wa.count; ++v) {
        EXPECT_NEAR(wt[v].x + wt[v].y + wt[v].z + wt[v].w, 1.0f, 1e-5f);
        // A vertex counts as blended when its first weight falls short of one: 0.7 and 0.3 counts,
        // 1 and 0 does not.
        if (wt[v].x < 0.999f) ++shared;
      }
    }
    EXPECT_GT(shared, 0u) << "no vertex blends between bones";
    Pose pose(m);
    // The rest pose has to be set first, as skinning and the rigid parts below both read the world
    // matrices.
    pose.at(nullptr, 0);
    const std::vector<Tri> bind = skinnedTriangles(m, body, pose);
    std::vector<Tri> rigid;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const std::string& name = m.nodes[i].name;
      // Skips skinned bodies, nodes without a mesh, eyes, markers and the lower levels. What
      // remains must match the nearest skin triangle for triangle.
      if (m.nodes[i].skin >= 0 || m.nodes[i].mesh < 0 || name == "Eyes" || name.find("Marker") != std::string::npos ||
          name.ends_with("_LOD1") || name.ends_with("_LOD2") || name.ends_with("_Far"))
        continue;
      for (Tri t : triangles(m, int(i))) {
        const glm::mat4& w = pose.world(int(i));
        rigid.push_back({glm::vec3(w * glm::vec4(t.a, 1)), glm::vec3(w * glm::vec4(t.b, 1)), glm::vec3(w * glm::vec4(t.c, 1))});
      }
    }
    ASSERT_EQ(bind.size(), rigid.size());
    float worst = 0;
    // Triangles are paired by index and compared at their first corner, so the skin must list them
    // in the order of the nodes it was joined from.
    for (size_t t = 0; t < bind.size(); ++t) worst = std::max(worst, glm::length(bind[t].a - rigid[t].a));
    EXPECT_LT(worst, 1e-3f) << "the bind pose moves the skin off the parts";

    struct Zone {
      int node;
      std::vector<glm::vec3> points;
    };
    std::vector<Zone> zones;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const json e = nodeExtras(m, int(i));
      const std::string name = m.nodes[i].name;
      const bool organ = name == C::kOrganBrain || name == C::kOrganHeart || name == C::kOrganLungs;
      if (e.contains("type") && (organ || name == C::kHeadZone || name == C::kBodyZone))
        zones.push_back({int(i), zonePoints(e, organ)});
    }
    ASSERT_EQ(zones.size(), 5u);
    for (const auto& a : m.animations) {
      const float len = pose.length(a);
      for (int k = 0; k <= 12; ++k) {
        pose.at(&a, len * float(k) / 12.0f);
        // Must be new for each frame, since skinnedTriangles appends to it and the entries have to
        // line up with `tris`.
        std::vector<int> shell;
        const std::vector<Tri> tris = skinnedTriangles(m, body, pose, &shell);
        // The skinned triangles are already in world space, so here the points go to the world
        // instead of into a part.
        for (const Zone& z : zones)
          for (const glm::vec3& p : z.points)
            EXPECT_TRUE(insideSome(tris, shell, glm::vec3(pose.world(z.node) * glm::vec4(p, 1))))
                << m.nodes[size_t(z.node)].name << " pokes out of the skin in " << a.name << " at " << k << "/12";
      }
    }
  }
}

// Triangles per level of detail, bones and coat bytes per kind, inside the budget the scope needs
// at 300 m; every level saves at least two fifths of the one before it.
TEST(AnimalAnatomy, BudgetsPerKind) {
  // Position in this array is the level, and the budget below uses the same positions. The empty
  // suffix stands for the nearest level.
  const std::array<std::string, 4> suffix{"", "_LOD1", "_LOD2", "_Far"};
  const std::array<size_t, 4> budget{12000, 2500, 1200, 600};
  for (auto kind : C::kAnimalKinds) {
    SCOPED_TRACE(std::string(kind));
    const auto m = load(C::animalModel(kind));
    // Rigid parts and skinned bodies are counted apart, level by level, so that the two tallies
    // can be compared.
    std::array<size_t, 4> tris{}, skinned{};
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const std::string& name = m.nodes[i].name;
      if (m.nodes[i].mesh < 0 || name.find("Marker") != std::string::npos) continue;
      size_t level = 0;
      for (size_t l = 1; l < suffix.size(); ++l)
        if (name.size() > suffix[l].size() && name.ends_with(suffix[l])) level = l;
      (m.nodes[i].skin >= 0 ? skinned : tris)[level] += triangles(m, int(i)).size();
    }
    EXPECT_EQ(skinned, tris) << "the skinned body holds every part of its level";
    // A set, because a node with both a rotation and a translation channel is still one bone.
    std::set<int> animated;
    for (const auto& a : m.animations)
      for (const auto& ch : a.channels) animated.insert(ch.target_node);
    const size_t bones = animated.size();
    // Throws if the kind has no texture file, which fails the test.
    const auto coat = fs::file_size(kContent / ("textures/animals/" + std::string(kind) + ".png"));
    ASSERT_EQ(m.skins.size(), 1u);
    const size_t joints = m.skins[0].joints.size();
    std::printf("budget %-13s %6zu / %5zu / %5zu / %4zu triangles %3zu bones %3zu joints %7zu coat bytes\n",
                std::string(kind).c_str(), tris[0], tris[1], tris[2], tris[3], bones, joints, size_t(coat));
    EXPECT_LE(joints, 24u);
    for (size_t l = 0; l < tris.size(); ++l) {
      EXPECT_GT(tris[l], 0u) << suffix[l];
      EXPECT_LT(tris[l], budget[l]) << suffix[l];
      if (l > 0) {
        // Whole-number form of "less than three fifths": after a level of 4000 triangles, 2399
        // passes (11995 < 12000) and 2400 does not.
        EXPECT_LT(tris[l] * 5, tris[l - 1] * 3) << suffix[l] << " saves too little";
      }
    }
    // Counts the nodes the clips move, which need not be the same set as the skin's joints checked
    // above.
    EXPECT_LE(bones, 24u);
    EXPECT_LT(coat, 256u * 1024u);
  }
}
