// Single props for placing by hand: trees, rocks, bushes, a hut, fence,
// bridge, plank, barrel, crate, and a drawbridge of planks. Each has a forest material and a snow twin.
#include "output.h"
#include "shapes.h"

namespace contentgen {

// Writes the shared palettes and materials, then builds a list of meshes with their colliders and
// turns each entry into a one-node model with a prefab. The hinged plank bridge is built apart,
// since it needs a second node and a clip. All random shapes draw from one seeded generator in
// list order, so inserting or moving such a prop changes the ones after it.
void generateProps(Output& out) {
  out.png(sceneryPalette(false), "textures/props/forest_props.png");
  out.png(sceneryPalette(true), "textures/props/snow_props.png");
  out.material("materials/forest_props.json", "lit", {1, 1, 1, 1}, "textures/props/forest_props.png");
  out.material("materials/snow_props.json", "lit", {1, 1, 1, 1}, "textures/props/snow_props.png");

  struct Prop {
    const char* name;
    MeshData mesh;
    Collider collider;
  };
  Rng rng(4242);
  std::vector<Prop> props;
  // The centre's height is half the capsule's length, here 2 of 4, so the collider stands on the
  // ground.
  props.push_back({"conifer", makeConifer(rng, 12), Collider::capsule({0, 2, 0}, 0.4f, 4, 1)});
  props.push_back({"conifer_tall", makeConifer(rng, 18), Collider::capsule({0, 3, 0}, 0.5f, 6, 1)});
  props.push_back({"broadleaf", makeBroadleaf(rng, 10), Collider::capsule({0, 2.5f, 0}, 0.5f, 5, 1)});
  props.push_back({"broadleaf_small", makeBroadleaf(rng, 6), Collider::capsule({0, 1.5f, 0}, 0.3f, 3, 1)});
  for (int i = 0; i < 3; ++i) {
    // Gives 0.8, 1.9 and 3.0, with sphere radii of 0.64, 1.52 and 2.4.
    float s = 0.8f + 1.1f * float(i);
    props.push_back({i == 0 ? "rock0" : i == 1 ? "rock1" : "rock2", makeRock(rng, s),
                     Collider::sphere({0, s * 0.3f, 0}, s * 0.8f)});
  }
  props.push_back({"bush", makeBush(rng, 1.4f), {}});
  {
    glm::vec3 hs(4, 2.6f, 5);
    MeshData hut = makeHutWalls(hs);
    hut.append(makeHutRoof(hs));
    props.push_back({"hut", hut, Collider::box({0, hs.y * 0.5f, 0}, hs)});
  }
  props.push_back({"fence", makeFence(6), Collider::box({0, 0.55f, 0}, {6, 1.1f, 0.15f})});
  props.push_back({"bridge", makeBridge(12, 2.2f), Collider::box({0, 0, 0}, {2.2f, 0.2f, 12})});
  props.push_back({"plank", makePlank(3), Collider::box({0, 0.02f, 0}, {0.25f, 0.04f, 3})});
  props.push_back({"barrel", makeBarrel(), Collider::capsule({0, 0.45f, 0}, 0.32f, 0.9f, 1)});
  props.push_back({"crate", makeCrate(1), Collider::box({0, 0.5f, 0}, {1, 1, 1})});

  for (auto& p : props) {
    Model m;
    int mat = m.addMaterial({"forest_props", {1, 1, 1, 1}, "textures/props/forest_props.png", "materials/forest_props.json"});
    int n = m.addNode(-1, p.name);
    // Moves the mesh out of the list, so an entry can't be used again afterwards.
    m.setMesh(n, std::move(p.mesh), mat);
    m.nodes[size_t(n)].collider = p.collider;
    std::string name = p.name;
    out.modelWithPrefab(m, "models/props/" + name + ".glb", "prefabs/props/" + name + ".json");
  }

  // A drawbridge of planks: its leaf stands upright on the hinge at the root and its clip "Lower"
  // lays it flat along +Z, a walkway over the water.
  {
    constexpr float kLeaf = 12.5f, kWidth = 1.4f;
    Model m;
    int mat = m.addMaterial({"forest_props", {1, 1, 1, 1}, "textures/props/forest_props.png", "materials/forest_props.json"});
    int root = m.addNode(-1, "plank_bridge");
    int leaf = m.addNode(root, "Leaf", {0, 0, 0}, {-90, 0, 0});
    MeshData deck = makeBridge(kLeaf, kWidth);
    // Shifts the deck by half its length, 6.25, so that its end lies on the leaf's origin. Without
    // this it would turn about its middle; the collider below uses the same shift.
    deck.transform(trs({0, 0, kLeaf * 0.5f}));
    m.setMesh(leaf, std::move(deck), mat);
    m.nodes[size_t(leaf)].collider = Collider::box({0, 0, kLeaf * 0.5f}, {kWidth, 0.2f, kLeaf});
    Clip lower{"Lower", {}};
    // The first key repeats the leaf's rest rotation, so the clip starts without a jump. It turns
    // 30 degrees in the first 1.5 seconds and 60 in the next, falling faster towards the end.
    lower.channels.push_back({leaf, Channel::Path::Rotation, {0.0f, 1.5f, 3.0f}, {{-90, 0, 0}, {-60, 0, 0}, {0, 0, 0}}});
    m.clips.push_back(std::move(lower));
    out.modelWithPrefab(m, "models/props/plank_bridge.glb", "prefabs/props/plank_bridge.json");
  }
}

}  // namespace contentgen
