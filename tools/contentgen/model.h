// A model as the generator builds it: a node tree with meshes, materials,
// colliders and clips, in Wildscope's frame (left-handed, +X right, +Y up, +Z
// forward). It is written as a glTF 2.0 file (converted to glTF's right-handed
// frame by mirroring X) and as prefab JSON (Wildscope's frame, Euler degrees).
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "mesh.h"

namespace contentgen {

// An upright capsule of a capsule set (a tree trunk), in the node's space.
struct Trunk {
  glm::vec3 center{0};
  float radius = 0.3f;
  float height = 4.0f;
};

struct Collider {
  enum class Type { None, Box, Sphere, Capsule, CapsuleSet };
  Type type = Type::None;
  glm::vec3 center{0};
  glm::vec3 size{1};
  float radius = 0.5f;
  float height = 1.0f;
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  bool isTrigger = false;
  std::vector<Trunk> trunks = {};  // CapsuleSet only

  static Collider box(glm::vec3 c, glm::vec3 s) { return {Type::Box, c, s}; }
  static Collider sphere(glm::vec3 c, float r) { return {Type::Sphere, c, {1, 1, 1}, r}; }
  static Collider capsule(glm::vec3 c, float r, float h, int dir) { return {Type::Capsule, c, {1, 1, 1}, r, h, dir}; }
  static Collider capsuleSet(std::vector<Trunk> t) {
    Collider c;
    c.type = Type::CapsuleSet;
    c.trunks = std::move(t);
    return c;
  }
};

struct Material {
  std::string name;
  glm::vec4 color{1};
  std::string texture;  // content path of the base colour PNG, or empty
  std::string asset;    // content path of the material JSON the prefab uses
};

// One place an instanced mesh is drawn at, in its node's space.
struct Placement {
  glm::vec3 position{0};
  float yaw = 0;  // degrees
  float scale = 1;
};

// A node whose mesh draws at many placements in one instanced draw, culled by cells of `cellSize`
// metres; its draw range is the node's min/maxDrawDistance, scaled by the quality level.
struct Instancing {
  std::vector<Placement> placements;
  float cellSize = 0;
  bool cutout = false;  // an impostor card: alpha-cut, both faces
};

struct Node {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0};
  glm::vec3 euler{0};  // degrees
  glm::vec3 scale{1};
  int mesh = -1;
  Collider collider;
  std::string clip;  // non-empty: this object carries an Animation component
  bool playAutomatically = true;
  // Mesh renderer draw range in metres (0 max: no limit); distance levels of detail.
  float minDrawDistance = 0;
  float maxDrawDistance = 0;
  bool castShadows = true;
  Instancing instancing;  // placements non-empty: an instanced mesh renderer instead of a mesh renderer
  int skin = -1;          // a skinned mesh's joints; such a node sits at the top level, beside the root
  std::vector<int> children;
};

// The joints a skinned mesh follows and, per joint, the inverse of its world matrix in the pose
// the mesh was bound in (the model's own frame).
struct Skin {
  std::string name;
  std::vector<int> joints;
  std::vector<glm::mat4> inverseBind;
};

struct Channel {
  enum class Path { Translation, Rotation, Scale };
  int node = 0;
  Path path = Path::Rotation;
  std::vector<float> times;
  std::vector<glm::vec3> values;  // translation, Euler degrees or scale
};

struct Clip {
  std::string name;
  std::vector<Channel> channels;
};

struct MeshEntry {
  std::string name;
  MeshData data;
  int material = 0;
};

class Model {
 public:
  std::vector<Node> nodes;
  std::vector<MeshEntry> meshes;
  std::vector<Material> materials;
  std::vector<Clip> clips;
  std::vector<Skin> skins;

  // The first node added is the root; a node added without a parent (-1) later is another top-level
  // node of the file, left out of the prefab.
  int addNode(int parent, const std::string& name, glm::vec3 pos = {0, 0, 0}, glm::vec3 euler = {0, 0, 0});
  // Adds a mesh named after the node (names are unique within a file) and attaches it.
  void setMesh(int node, MeshData data, int material);
  int addMaterial(Material m);
  int find(const std::string& name) const;  // -1 if absent
  Node& node(const std::string& name);
};

// Writes the model as binary glTF (.glb: the buffer in one binary chunk) or, for a .gltf
// file name, as text with the buffer embedded in base64. `contentPath` is where the file
// lives under the content root (textures are referenced relative to it).
// Returns false and sets `error` on failure.
bool writeGltf(const Model& model, const std::filesystem::path& file, const std::string& contentPath,
               std::string& error);

// Prefab JSON of the model: one root object; meshes referenced as
// "<gltfAsset>#<mesh>", materials by their JSON asset, colliders, animation.
nlohmann::json prefabJson(const Model& model, const std::string& gltfAsset);

// Collider as node extras / prefab fields.
nlohmann::json colliderJson(const Collider& c);

}  // namespace contentgen
