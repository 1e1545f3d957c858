/*
 * Collects nodes, meshes and materials in a Model and writes it out in two forms that belong
 * together: a glTF file with geometry, skins and animation, and a prefab JSON that refers to that
 * file's meshes by name. Nodes, meshes and materials are addressed by their index in the model's
 * lists, and the glTF lists are filled in the same order, so indices carry over unchanged. The
 * model's own frame is left-handed: the glTF path mirrors X on everything it writes, while the
 * prefab keeps the values as they are. Shadow flags, draw distances and instance placements go
 * into the prefab alone.
 */
#include "model.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <tiny_gltf.h>

namespace contentgen {

// The returned id is the node's index, which children lists, skins and animation channels use as
// it is. A negative parent makes a root; any other parent must have been added before.
int Model::addNode(int parent, const std::string& name, glm::vec3 pos, glm::vec3 euler) {
  Node n;
  n.name = name;
  n.position = pos;
  n.euler = euler;
  nodes.push_back(std::move(n));
  int id = int(nodes.size()) - 1;
  if (parent >= 0) nodes[size_t(parent)].children.push_back(id);
  return id;
}

// The mesh takes the node's name as it is at this moment, and prefabJson builds its asset
// reference from that name. Renaming the node later does not rename the mesh, and nodes with
// meshes need distinct names for the references to tell them apart.
void Model::setMesh(int node, MeshData data, int material) {
  meshes.push_back({nodes[size_t(node)].name, std::move(data), material});
  nodes[size_t(node)].mesh = int(meshes.size()) - 1;
}

int Model::addMaterial(Material m) {
  materials.push_back(std::move(m));
  return int(materials.size()) - 1;
}

// The first match in order of adding wins when names repeat; -1 means none.
int Model::find(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  return -1;
}

Node& Model::node(const std::string& name) {
  int i = find(name);
  if (i < 0) throw std::runtime_error("no node named " + name);
  return nodes[size_t(i)];
}

// Compact form for the glTF extras. A capsule set is reduced to its count here; prefabJson writes
// the individual capsules.
nlohmann::json colliderJson(const Collider& c) {
  nlohmann::json j;
  auto v3 = [](glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
  j["center"] = v3(c.center);
  j["isTrigger"] = c.isTrigger;
  switch (c.type) {
    case Collider::Type::Box:
      j["type"] = "box";
      j["size"] = v3(c.size);
      break;
    case Collider::Type::Sphere:
      j["type"] = "sphere";
      j["radius"] = c.radius;
      break;
    case Collider::Type::Capsule:
      j["type"] = "capsule";
      j["radius"] = c.radius;
      j["height"] = c.height;
      j["direction"] = c.direction;
      break;
    case Collider::Type::CapsuleSet:
      j["type"] = "capsuleSet";
      j["count"] = c.trunks.size();
      break;
    case Collider::Type::None:
      break;
  }
  return j;
}

namespace {

// glTF is right-handed: mirror X.
glm::vec3 toGltf(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirrored rotation keeps the axis component along the mirrored axis and negates the other two.
// A yaw of +90 degrees, (w, y) = (0.71, 0.71), becomes (0.71, -0.71), a yaw of -90.
glm::quat toGltf(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

// Copies JSON recursively into tinygltf's own value type, which its extras need. Null and other
// unlisted kinds become an empty value, and integers are narrowed to int.
tinygltf::Value toValue(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::object: {
      tinygltf::Value::Object o;
      for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = toValue(it.value());
      return tinygltf::Value(std::move(o));
    }
    case nlohmann::json::value_t::array: {
      tinygltf::Value::Array a;
      for (auto& e : j) a.push_back(toValue(e));
      return tinygltf::Value(std::move(a));
    }
    case nlohmann::json::value_t::string:
      return tinygltf::Value(j.get<std::string>());
    case nlohmann::json::value_t::boolean:
      return tinygltf::Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return tinygltf::Value(j.get<int>());
    case nlohmann::json::value_t::number_float:
      return tinygltf::Value(j.get<double>());
    default:
      return tinygltf::Value();
  }
}

// Packs all binary data of the file into buffer 0, with a separate view for each accessor. It
// holds a reference to the glTF model, which must outlive it.
class BufferBuilder {
 public:
  explicit BufferBuilder(tinygltf::Model& m) : m_(m) { m_.buffers.resize(1); }

  int view(const void* data, size_t bytes, int target) {
    // Padding goes in before the offset is taken, because glTF wants accessor data aligned to its
    // component size and 4 is the largest used here. After three 16-bit indices (6 bytes) the next
    // view starts at byte 8.
    auto& buf = m_.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    // Zero leaves the target unset, as for skin matrices and animation keys, which are neither
    // vertex nor index data.
    if (target) v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    m_.bufferViews.push_back(v);
    return int(m_.bufferViews.size()) - 1;
  }

  // Here count is in elements, not bytes: 10 VEC3 floats take 10 * 3 * 4 = 120 bytes. The data
  // must be tightly packed, since no stride is written. Bounds stay out of the file unless given.
  int accessor(const void* data, size_t count, int comp, int type, size_t compBytes, int target,
               std::vector<double> mn = {}, std::vector<double> mx = {}) {
    size_t ncomp = type == TINYGLTF_TYPE_SCALAR ? 1
                   : type == TINYGLTF_TYPE_VEC2 ? 2
                   : type == TINYGLTF_TYPE_VEC3 ? 3
                   : type == TINYGLTF_TYPE_MAT4 ? 16
                                                : 4;
    tinygltf::Accessor a;
    a.bufferView = view(data, count * ncomp * compBytes, target);
    a.componentType = comp;
    a.type = type;
    a.count = count;
    a.minValues = std::move(mn);
    a.maxValues = std::move(mx);
    m_.accessors.push_back(a);
    return int(m_.accessors.size()) - 1;
  }

 private:
  tinygltf::Model& m_;
};

// Stands in for tinygltf's image writer: it hands back the URI already set and writes no picture,
// so the textures must be put in place separately.
bool keepImageUri(const std::string*, const std::string*, const tinygltf::Image* image, bool, std::string* out,
                  void*) {
  *out = image->uri;
  return true;
}

}  // namespace

// The file argument is where the data lands on disk; contentPath is the same asset's path within
// the content tree and serves to make texture paths relative. Materials, meshes and nodes are
// copied first, then skins and clips that point at those nodes.
bool writeGltf(const Model& model, const std::filesystem::path& file, const std::string& contentPath,
               std::string& error) {
  tinygltf::Model g;
  g.asset.version = "2.0";
  g.asset.generator = "Wildscope contentgen";
  BufferBuilder bb(g);
  std::filesystem::path dir = std::filesystem::path(contentPath).parent_path();

  // Entry i is the path behind both image i and texture i. The three lists grow together, which
  // lets one index serve for all of them and lets materials with the same picture share it.
  std::vector<std::string> textureOf;
  for (const auto& mat : model.materials) {
    tinygltf::Material gm;
    gm.name = mat.name;
    gm.pbrMetallicRoughness.baseColorFactor = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
    gm.pbrMetallicRoughness.metallicFactor = 0.0;
    gm.pbrMetallicRoughness.roughnessFactor = 0.85;
    // Without this glTF treats the material as opaque and ignores its alpha.
    if (mat.color.a < 1.0f) gm.alphaMode = "BLEND";
    if (!mat.texture.empty()) {
      int img = -1;
      for (size_t i = 0; i < textureOf.size(); ++i)
        if (textureOf[i] == mat.texture) img = int(i);
      if (img < 0) {
        tinygltf::Image im;
        // From models/effects/a.glb, the texture textures/b.png becomes ../../textures/b.png. The
        // generic form keeps forward slashes on Windows, as a URI needs.
        im.uri = std::filesystem::path(mat.texture).lexically_relative(dir).generic_string();
        im.mimeType = "image/png";
        g.images.push_back(im);
        tinygltf::Texture tex;
        tex.source = int(g.images.size()) - 1;
        tex.sampler = 0;
        g.textures.push_back(tex);
        textureOf.push_back(mat.texture);
        img = int(textureOf.size()) - 1;
      }
      gm.pbrMetallicRoughness.baseColorTexture.index = img;
    }
    g.materials.push_back(gm);
  }
  // This is the sampler 0 that the textures above already name, so it has to be the first one
  // added.
  if (!g.textures.empty()) {
    tinygltf::Sampler s;
    s.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    s.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    g.samplers.push_back(s);
  }

  for (const auto& me : model.meshes) {
    const MeshData& d = me.data;
    std::vector<glm::vec3> pos(d.positions.size()), nrm(d.normals.size());
    // Bounds are taken after mirroring, because glTF requires POSITION limits that match the
    // stored values. The loop reads normals by position index, so a mesh needs one normal per
    // vertex.
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (size_t i = 0; i < pos.size(); ++i) {
      pos[i] = toGltf(d.positions[i]);
      nrm[i] = toGltf(d.normals[i]);
      mn = glm::min(mn, pos[i]);
      mx = glm::max(mx, pos[i]);
    }
    // Mirroring reverses the winding; orient every face so it is
    // counter-clockwise seen from the side its normals point to.
    std::vector<uint32_t> idx = d.indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      glm::vec3 a = pos[idx[t]], b = pos[idx[t + 1]], c = pos[idx[t + 2]];
      glm::vec3 n = nrm[idx[t]] + nrm[idx[t + 1]] + nrm[idx[t + 2]];
      if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = me.material;
    p.attributes["POSITION"] = bb.accessor(pos.data(), pos.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                           4, TINYGLTF_TARGET_ARRAY_BUFFER, {mn.x, mn.y, mn.z}, {mx.x, mx.y, mx.z});
    p.attributes["NORMAL"] = bb.accessor(nrm.data(), nrm.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4,
                                         TINYGLTF_TARGET_ARRAY_BUFFER);
    // Attributes of one primitive must have equal counts in glTF, so uvs that do not cover all
    // vertices are left out. The same test guards joints and weights, which are written together
    // or not at all.
    if (d.uvs.size() == d.positions.size())
      p.attributes["TEXCOORD_0"] = bb.accessor(d.uvs.data(), d.uvs.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_TYPE_VEC2, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (d.joints.size() == d.positions.size() && d.weights.size() == d.positions.size()) {
      p.attributes["JOINTS_0"] = bb.accessor(d.joints.data(), d.joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                             TINYGLTF_TYPE_VEC4, 1, TINYGLTF_TARGET_ARRAY_BUFFER);
      p.attributes["WEIGHTS_0"] = bb.accessor(d.weights.data(), d.weights.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                              TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    // The limit leaves index 65535 unused, which glTF reserves in 16-bit indices. A mesh of 65535
    // vertices ends at index 65534 and still fits; one more vertex switches to 32 bits.
    if (pos.size() < 65536) {
      std::vector<uint16_t> i16(idx.begin(), idx.end());
      p.indices = bb.accessor(i16.data(), i16.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 2,
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      p.indices = bb.accessor(idx.data(), idx.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, 4,
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    tinygltf::Mesh gm;
    gm.name = me.name;
    gm.primitives.push_back(p);
    g.meshes.push_back(gm);
  }

  // Marks nodes that have a parent, so that the scene below lists roots and not their descendants
  // a second time.
  std::vector<bool> isChild(model.nodes.size(), false);
  for (const auto& n : model.nodes)
    for (int c : n.children) isChild[size_t(c)] = true;
  for (const auto& n : model.nodes) {
    tinygltf::Node gn;
    gn.name = n.name;
    // A value of -1 means no mesh or skin to tinygltf as well, so both pass through untranslated.
    gn.mesh = n.mesh;
    gn.skin = n.skin;
    gn.children = n.children;
    glm::vec3 t = toGltf(n.position);
    glm::quat q = toGltf(eulerToQuat(n.euler));
    // Parts at their defaults are omitted, since glTF reads a missing one as identity. Scale is
    // not mirrored: flipping X before and after a scale along the axes leaves it unchanged.
    if (t != glm::vec3(0)) gn.translation = {t.x, t.y, t.z};
    if (n.euler != glm::vec3(0)) gn.rotation = {q.x, q.y, q.z, q.w};
    if (n.scale != glm::vec3(1)) gn.scale = {n.scale.x, n.scale.y, n.scale.z};
    // Holds just what differs from the defaults; with nothing set it stays null, counts as empty,
    // and no extras are written.
    nlohmann::json extras;
    if (n.tag != "Untagged") extras["tag"] = n.tag;
    if (n.layer != 0) extras["layer"] = n.layer;
    if (!n.active) extras["active"] = false;
    if (n.collider.type != Collider::Type::None) extras["collider"] = colliderJson(n.collider);
    if (!extras.empty()) gn.extras = toValue(extras);
    g.nodes.push_back(gn);
  }
  tinygltf::Scene scene;
  scene.name = model.nodes.empty() ? "Scene" : model.nodes[0].name;
  // Node 0 is taken as a root without a check; the loop adds further parentless nodes after it.
  if (!model.nodes.empty()) scene.nodes = {0};
  for (size_t i = 1; i < model.nodes.size(); ++i)
    if (!isChild[i]) scene.nodes.push_back(int(i));
  g.scenes.push_back(scene);

  for (const Skin& sk : model.skins) {
    // Mirroring X on both sides of the matrix carries it into glTF's frame.
    const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    std::vector<glm::mat4> ibm;
    // The mirror is its own inverse, so products of matrices treated this way stay consistent with
    // the mirrored node transforms. A translation of (2, 0, 0) comes out as (-2, 0, 0).
    for (const glm::mat4& m : sk.inverseBind) ibm.push_back(mirror * m * mirror);
    tinygltf::Skin gs;
    gs.name = sk.name;
    // Node indices, in the same order as the inverse bind matrices; a vertex's joint numbers index
    // this list, not the nodes.
    gs.joints = sk.joints;
    gs.inverseBindMatrices =
        bb.accessor(ibm.data(), ibm.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 4, 0);
    g.skins.push_back(gs);
  }
  g.defaultScene = 0;

  for (const auto& clip : model.clips) {
    tinygltf::Animation an;
    an.name = clip.name;
    for (const auto& ch : clip.channels) {
      // glTF requires limits on key times. The maximum is searched for but the minimum is the
      // first entry, so a channel needs at least one key and its earliest key in front.
      float tmax = 0;
      for (float t : ch.times) tmax = std::max(tmax, t);
      int input = bb.accessor(ch.times.data(), ch.times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR,
                              4, 0, {double(ch.times.front())}, {double(tmax)});
      int output;
      std::string path;
      if (ch.path == Channel::Path::Rotation) {
        std::vector<glm::vec4> qs;
        glm::quat prev(1, 0, 0, 0);
        // Each key is compared with the one before it after any sign change, so the choice carries
        // along the whole track. Yaw 170 to -170 gives a negative dot product, and the flip makes
        // it turn 20 degrees through 180 instead of 340 back. A turn of more than 180 degrees
        // therefore needs keys in between.
        for (size_t i = 0; i < ch.values.size(); ++i) {
          glm::quat q = toGltf(eulerToQuat(ch.values[i]));
          if (i && glm::dot(q, prev) < 0) q = -q;  // shortest way between keys
          prev = q;
          qs.push_back({q.x, q.y, q.z, q.w});
        }
        output = bb.accessor(qs.data(), qs.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 4, 0);
        path = "rotation";
      } else {
        // Works on a copy, as the model is const; translations are mirrored and scales are not.
        std::vector<glm::vec3> vs = ch.values;
        if (ch.path == Channel::Path::Translation)
          for (auto& v : vs) v = toGltf(v);
        output = bb.accessor(vs.data(), vs.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4, 0);
        path = ch.path == Channel::Path::Translation ? "translation" : "scale";
      }
      tinygltf::AnimationSampler s;
      s.input = input;
      s.output = output;
      s.interpolation = "LINEAR";
      an.samplers.push_back(s);
      tinygltf::AnimationChannel c;
      // Sampler numbers count within this animation, not across the file.
      c.sampler = int(an.samplers.size()) - 1;
      c.target_node = ch.node;
      c.target_path = path;
      an.channels.push_back(c);
    }
    g.animations.push_back(an);
  }
  g.buffers[0].name = "data";

  tinygltf::TinyGLTF writer;
  // Has to be set before the write, or tinygltf would use its own image writer.
  writer.SetImageWriter(keepImageUri, nullptr);
  std::error_code ec;
  // An existing folder is no error, and one that could not be made shows up as the failed write
  // below.
  std::filesystem::create_directories(file.parent_path(), ec);
  // .glb: the buffer as one binary chunk, which loads without decoding base64.
  const bool binary = file.extension() == ".glb";
  // The flags leave images external, embed the buffer, and skip pretty printing. With any
  // extension but .glb the buffer goes into the JSON as base64.
  if (!writer.WriteGltfSceneToFile(&g, file.string(), false, true, false, binary)) {
    error = file.string() + ": could not write glTF";
    return false;
  }
  return true;
}

// Writes the tree below node 0, so the model needs at least one node, and further roots do not
// appear in the prefab. Positions and Euler degrees stay in the model's frame, unlike in
// writeGltf.
nlohmann::json prefabJson(const Model& model, const std::string& gltfAsset) {
  auto v3 = [](glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
  std::function<nlohmann::json(int)> emit = [&](int id) {
    const Node& n = model.nodes[size_t(id)];
    nlohmann::json o;
    o["name"] = n.name;
    o["tag"] = n.tag;
    o["layer"] = n.layer;
    o["active"] = n.active;
    o["transform"] = {{"position", v3(n.position)}, {"rotation", v3(n.euler)}, {"scale", v3(n.scale)}};
    nlohmann::json comps = nlohmann::json::array();
    if (n.mesh >= 0) {
      // The material index is used unchecked, so a mesh shown in a prefab needs a valid one.
      const auto& me = model.meshes[size_t(n.mesh)];
      nlohmann::json f = {{"mesh", {{"asset", gltfAsset + "#" + me.name}}},
                          {"materials", nlohmann::json::array({{{"asset", model.materials[size_t(me.material)].asset}}})}};
      if (!n.castShadows) f["castShadows"] = false;
      // Placements decide the renderer: with none the node draws once at its own transform,
      // otherwise once per placement.
      if (n.instancing.placements.empty()) {
        if (n.minDrawDistance > 0) f["minDrawDistance"] = n.minDrawDistance;
        if (n.maxDrawDistance > 0) f["maxDrawDistance"] = n.maxDrawDistance;
        comps.push_back({{"type", "MeshRenderer"}, {"enabled", true}, {"fields", f}});
      } else {
        const Instancing& in = n.instancing;
        // The same two node distances go under different field names for instances. Zero means no
        // limit and leaves the field out, so a near level with 0 and 60 writes just a cullDistance
        // of 60.
        if (n.minDrawDistance > 0) f["minDistance"] = n.minDrawDistance;
        if (n.maxDrawDistance > 0) f["cullDistance"] = n.maxDrawDistance;
        f["lodByQuality"] = true;
        if (in.cellSize > 0) f["cellSize"] = in.cellSize;
        if (in.cutout) f["cutout"] = true;
        nlohmann::json list = nlohmann::json::array();
        // A placement carries one yaw and one scale, spread here over a full rotation and three
        // equal factors.
        for (const Placement& p : in.placements)
          list.push_back({{"position", v3(p.position)}, {"rotation", {0, p.yaw, 0}}, {"scale", {p.scale, p.scale, p.scale}}});
        f["instances"] = std::move(list);
        comps.push_back({{"type", "InstancedMeshRenderer"}, {"enabled", true}, {"fields", f}});
      }
    }
    if (n.collider.type != Collider::Type::None) {
      const Collider& c = n.collider;
      nlohmann::json f = {{"center", v3(c.center)}, {"isTrigger", c.isTrigger}};
      std::string type;
      if (c.type == Collider::Type::Box) {
        type = "BoxCollider";
        f["size"] = v3(c.size);
      } else if (c.type == Collider::Type::Sphere) {
        type = "SphereCollider";
        f["radius"] = c.radius;
      } else if (c.type == Collider::Type::CapsuleSet) {
        type = "CapsuleSetCollider";
        // Replaces the fields prepared above: a set has no centre or trigger flag of its own, only
        // those of its capsules' shapes.
        f = {{"capsules", nlohmann::json::array()}};
        for (const Trunk& t : c.trunks)
          f["capsules"].push_back({{"center", v3(t.center)}, {"radius", t.radius}, {"height", t.height}});
      } else {
        type = "CapsuleCollider";
        f["radius"] = c.radius;
        f["height"] = c.height;
        f["direction"] = c.direction;
      }
      comps.push_back({{"type", type}, {"enabled", true}, {"fields", f}});
    }
    if (!n.clip.empty()) {
      // Refers to the whole glTF file, without a mesh name, because clips are stored beside the
      // meshes and picked by name.
      comps.push_back({{"type", "Animation"},
                       {"enabled", true},
                       {"fields",
                        {{"model", {{"asset", gltfAsset}}}, {"clip", n.clip}, {"playAutomatically", n.playAutomatically}}}});
    }
    o["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    // Recursion keeps the order of the children and ends only if no node is its own descendant.
    for (int c : n.children) kids.push_back(emit(c));
    o["children"] = kids;
    return o;
  };
  return {{"objects", nlohmann::json::array({emit(0)})}};
}

}  // namespace contentgen
