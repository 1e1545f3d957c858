// Animals: one parametric quadruped (and a biped) built from named rigid parts
// under a first child "Torso", so the thermal look can be applied to the first
// child's renderers. Every kind gets hit zones, organ objects with inactive
// markers, clips and corpse variants whose node names match the live animal.
#include <cmath>
#include <functional>

#include "animal_ai.h"
#include "contracts.h"
#include "gen_radar.h"
#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

namespace C = contract;

enum Cell { kBody, kSecond, kLegs, kHead, kAccent, kEye, kNose, kStripes, kCells };

struct Spec {
  std::string kind, name;
  float length, legLen, width, depth;
  float neckLen, neckPitch;  // neck rises by this many degrees above horizontal
  glm::vec3 head;            // head box size
  float snout, tail, ear;
  glm::vec3 colors[kCells - 1];  // kStripes is made of kBody/kSecond
  bool mane = false, horns = false, antlers = false, tusks = false, trunk = false, stripes = false, biped = false,
       bigEars = false, bushyTail = false, hump = false;
};

glm::vec2 cell(int c) { return {(float(c) * 16.0f + 8.0f) / 128.0f, 0.5f}; }

std::vector<Spec> specs() {
  auto col = [](float r, float g, float b) { return glm::vec3(r, g, b); };
  std::vector<Spec> s;
  // kind, name, length, legLen, width, depth, neckLen, neckPitch, head, snout, tail, ear,
  // colours: body, second, legs, head, accent, eye, nose
  s.push_back({"lion", "Lion", 1.8f, 0.7f, 0.6f, 0.65f, 0.35f, 35, {0.38f, 0.38f, 0.42f}, 0.18f, 0.8f, 0.10f,
               {col(.80f, .60f, .30f), col(.45f, .26f, .10f), col(.74f, .55f, .28f), col(.80f, .62f, .32f),
                col(.95f, .90f, .80f), col(.05f, .05f, .05f), col(.25f, .15f, .10f)}});
  s.back().mane = true;
  s.push_back({"deer", "Deer", 1.3f, 0.85f, 0.38f, 0.5f, 0.55f, 55, {0.2f, 0.24f, 0.34f}, 0.14f, 0.15f, 0.14f,
               {col(.62f, .42f, .24f), col(.92f, .86f, .74f), col(.50f, .34f, .20f), col(.58f, .40f, .23f),
                col(.85f, .80f, .70f), col(.05f, .05f, .05f), col(.10f, .08f, .07f)}});
  s.push_back({"dinosaur", "Dinosaur", 2.6f, 1.5f, 0.8f, 0.9f, 0.5f, 25, {0.5f, 0.55f, 0.9f}, 0.3f, 2.4f, 0.0f,
               {col(.30f, .52f, .24f), col(.78f, .74f, .40f), col(.26f, .44f, .20f), col(.32f, .55f, .26f),
                col(.96f, .94f, .88f), col(.90f, .70f, .05f), col(.55f, .10f, .08f)}});
  s.back().biped = true;
  s.push_back({"wolf", "Wolf", 1.2f, 0.6f, 0.32f, 0.42f, 0.3f, 25, {0.22f, 0.24f, 0.3f}, 0.18f, 0.5f, 0.12f,
               {col(.50f, .50f, .53f), col(.82f, .82f, .82f), col(.42f, .42f, .45f), col(.55f, .55f, .58f),
                col(.95f, .95f, .90f), col(.85f, .70f, .15f), col(.05f, .05f, .05f)}});
  s.back().bushyTail = true;
  s.push_back({"rhinoceros", "Rhinoceros", 3.0f, 0.75f, 1.2f, 1.2f, 0.3f, 5, {0.45f, 0.5f, 0.7f}, 0.25f, 0.4f, 0.12f,
               {col(.46f, .46f, .48f), col(.55f, .54f, .52f), col(.40f, .40f, .42f), col(.48f, .48f, .50f),
                col(.90f, .86f, .76f), col(.05f, .05f, .05f), col(.30f, .30f, .30f)}});
  s.back().horns = true;
  s.push_back({"stag", "Stag", 1.7f, 1.0f, 0.48f, 0.62f, 0.6f, 55, {0.24f, 0.28f, 0.42f}, 0.16f, 0.15f, 0.15f,
               {col(.55f, .32f, .17f), col(.40f, .26f, .15f), col(.45f, .27f, .15f), col(.52f, .31f, .17f),
                col(.88f, .82f, .68f), col(.05f, .05f, .05f), col(.10f, .08f, .07f)}});
  s.back().antlers = true;
  s.back().mane = true;
  s.push_back({"boar", "Boar", 1.4f, 0.45f, 0.5f, 0.65f, 0.15f, 5, {0.32f, 0.36f, 0.42f}, 0.2f, 0.25f, 0.1f,
               {col(.26f, .21f, .17f), col(.16f, .13f, .11f), col(.20f, .16f, .13f), col(.28f, .22f, .18f),
                col(.97f, .95f, .90f), col(.05f, .05f, .05f), col(.45f, .30f, .28f)}});
  s.back().tusks = true;
  s.back().hump = true;
  s.push_back({"bear", "Bear", 2.0f, 0.65f, 0.9f, 0.9f, 0.3f, 15, {0.45f, 0.45f, 0.45f}, 0.2f, 0.12f, 0.1f,
               {col(.33f, .21f, .12f), col(.42f, .29f, .18f), col(.28f, .18f, .10f), col(.36f, .23f, .13f),
                col(.85f, .80f, .70f), col(.03f, .03f, .03f), col(.08f, .06f, .05f)}});
  s.back().hump = true;
  s.push_back({"zebra", "Zebra", 1.9f, 0.9f, 0.55f, 0.7f, 0.6f, 45, {0.26f, 0.3f, 0.5f}, 0.18f, 0.45f, 0.15f,
               {col(.95f, .95f, .93f), col(.06f, .06f, .06f), col(.92f, .92f, .90f), col(.93f, .93f, .91f),
                col(.10f, .10f, .10f), col(.02f, .02f, .02f), col(.10f, .10f, .10f)}});
  s.back().stripes = true;
  s.back().mane = true;
  s.push_back({"hippopotamus", "Hippopotamus", 2.8f, 0.5f, 1.3f, 1.2f, 0.25f, 5, {0.7f, 0.6f, 0.8f}, 0.25f, 0.25f,
               0.08f,
               {col(.50f, .42f, .48f), col(.85f, .60f, .62f), col(.44f, .37f, .42f), col(.52f, .44f, .50f),
                col(.95f, .93f, .88f), col(.05f, .05f, .05f), col(.35f, .25f, .30f)}});
  s.push_back({"elephant", "Elephant", 3.2f, 1.5f, 1.5f, 1.6f, 0.3f, 10, {0.9f, 0.9f, 0.8f}, 0.0f, 0.8f, 0.0f,
               {col(.56f, .56f, .58f), col(.50f, .50f, .52f), col(.52f, .52f, .54f), col(.58f, .58f, .60f),
                col(.97f, .95f, .88f), col(.05f, .05f, .05f), col(.45f, .45f, .47f)}});
  s.back().trunk = true;
  s.back().bigEars = true;
  s.back().tusks = true;
  s.push_back({"pig", "Pig", 1.1f, 0.35f, 0.5f, 0.5f, 0.1f, 5, {0.3f, 0.3f, 0.3f}, 0.12f, 0.15f, 0.1f,
               {col(.93f, .66f, .66f), col(.97f, .76f, .76f), col(.88f, .60f, .60f), col(.95f, .68f, .68f),
                col(.98f, .85f, .85f), col(.05f, .05f, .05f), col(.85f, .45f, .50f)}});
  s.push_back({"fox", "Fox", 0.8f, 0.35f, 0.22f, 0.28f, 0.2f, 30, {0.16f, 0.17f, 0.2f}, 0.15f, 0.55f, 0.12f,
               {col(.86f, .42f, .12f), col(.96f, .94f, .90f), col(.15f, .10f, .08f), col(.88f, .45f, .14f),
                col(.96f, .94f, .90f), col(.05f, .05f, .05f), col(.05f, .05f, .05f)}});
  s.back().bushyTail = true;
  s.push_back({"dog", "Dog", 1.0f, 0.55f, 0.3f, 0.4f, 0.3f, 40, {0.2f, 0.22f, 0.28f}, 0.16f, 0.4f, 0.12f,
               {col(.22f, .18f, .15f), col(.70f, .50f, .30f), col(.66f, .47f, .28f), col(.25f, .20f, .16f),
                col(.95f, .95f, .90f), col(.05f, .05f, .05f), col(.03f, .03f, .03f)}});
  return s;
}

Image palette(const Spec& s) {
  Image img(128, 16);
  for (int c = 0; c < kCells; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        glm::vec3 v = c < kStripes ? s.colors[c] : (((x / 2) % 2) ? s.colors[kSecond] : s.colors[kBody]);
        // A faint grain so the texture does not look flat.
        float g = 0.96f + 0.08f * hashFloat(c * 16 + x, y, 77u);
        img.set(c * 16 + x, y, glm::vec4(glm::clamp(v * g, 0.0f, 1.0f), 1));
      }
  return img;
}

struct Rig {
  int torso, neck, head, tail;
  std::vector<int> legs;  // quadruped: FL, FR, BL, BR; biped: L, R
  std::vector<int> arms;
  float hipY;             // torso height above ground
};

MeshData part(MeshData m, int c) { return m.paint(cell(c)).flat(); }

void addZone(Model& m, int node, const std::string& tag, Collider c) {
  Node& n = m.nodes[size_t(node)];
  n.tag = tag;
  n.layer = C::kHitZoneLayer;
  n.collider = c;
}

Rig build(Model& m, const Spec& s, int mat, int organMat) {
  Rig r{};
  int root = m.addNode(-1, s.name);
  m.nodes[size_t(root)].tag = std::string(C::kAnimalTag);
  m.nodes[size_t(root)].layer = C::kAnimalLayer;
  const float hl = s.length * 0.5f, hw = s.width * 0.5f, hd = s.depth * 0.5f;
  r.hipY = s.legLen + hd * 0.8f;

  // Torso: ellipsoid body (striped kinds map stripes along the length).
  r.torso = m.addNode(root, "Torso", {0, r.hipY, 0}, s.biped ? glm::vec3(-15, 0, 0) : glm::vec3(0));
  MeshData body = makeEllipsoid({hw, hd, hl}, 6, 10);
  if (s.stripes) body.paintAlong(2, -hl, hl, float(kStripes * 16) / 128.0f, float(kStripes * 16 + 16) / 128.0f, 0.5f);
  else body.paint(cell(kBody));
  if (s.hump) {
    MeshData hump = makeEllipsoid({hw * 0.7f, hd * 0.5f, hl * 0.4f}, 4, 8);
    hump.transform(trs({0, hd * 0.55f, hl * 0.35f})).paint(cell(kSecond));
    body.append(hump);
  }
  MeshData belly = makeEllipsoid({hw * 0.8f, hd * 0.4f, hl * 0.75f}, 4, 8);
  belly.transform(trs({0, -hd * 0.5f, 0})).paint(cell(kSecond));
  if (!s.stripes) body.append(belly);
  m.setMesh(r.torso, body.flat(), mat);

  // Legs hang from the hips: the node sits at the hip, the mesh points down.
  auto leg = [&](const std::string& name, glm::vec3 at, float len, float thick) {
    int n = m.addNode(r.torso, name, at);
    MeshData l = makeCylinder(thick, thick * 0.7f, len, 6);
    l.transform(trs({0, 0, 0}, {180, 0, 0})).paint(cell(kLegs));
    MeshData hoof = makeBox({thick * 1.5f, thick * 0.8f, thick * 1.8f});
    hoof.transform(trs({0, -len + thick * 0.3f, thick * 0.3f})).paint(cell(kNose));
    l.append(hoof);
    m.setMesh(n, l.flat(), mat);
    r.legs.push_back(n);
  };
  float legT = std::max(0.05f, s.width * 0.14f);
  if (s.biped) {
    float len = s.legLen + hd * 0.8f;
    leg("LegL", {-hw * 0.7f, -hd * 0.2f, -hl * 0.2f}, len, legT * 1.6f);
    leg("LegR", {hw * 0.7f, -hd * 0.2f, -hl * 0.2f}, len, legT * 1.6f);
    for (int side = -1; side <= 1; side += 2) {
      int a = m.addNode(r.torso, side < 0 ? "ArmL" : "ArmR", {float(side) * hw * 0.8f, -hd * 0.1f, hl * 0.7f},
                        {40, 0, 0});
      MeshData arm = makeCylinder(legT * 0.6f, legT * 0.4f, s.legLen * 0.4f, 5);
      arm.transform(trs({0, 0, 0}, {180, 0, 0}));
      m.setMesh(a, part(arm, kLegs), mat);
      r.arms.push_back(a);
    }
  } else {
    float len = r.hipY - hd * 0.3f;
    leg("LegFL", {-hw * 0.55f, -hd * 0.3f, hl * 0.62f}, len, legT);
    leg("LegFR", {hw * 0.55f, -hd * 0.3f, hl * 0.62f}, len, legT);
    leg("LegBL", {-hw * 0.55f, -hd * 0.3f, -hl * 0.62f}, len, legT);
    leg("LegBR", {hw * 0.55f, -hd * 0.3f, -hl * 0.62f}, len, legT);
  }

  // Neck rises forward from the chest; its +Z runs along the neck.
  float neckR = std::max(s.width * 0.22f, s.head.x * 0.35f);
  r.neck = m.addNode(r.torso, "Neck", {0, hd * 0.35f, hl * 0.8f}, {-s.neckPitch, 0, 0});
  MeshData neck = makeCylinder(neckR, neckR * 0.8f, s.neckLen + neckR, 7);
  neck.transform(trs({0, 0, -neckR * 0.5f}, {90, 0, 0}));
  m.setMesh(r.neck, part(neck, kBody), mat);
  if (s.mane) {
    int mane = m.addNode(r.neck, "Mane");
    MeshData mm = s.kind == "lion" ? makeEllipsoid({neckR * 2.0f, neckR * 2.0f, s.neckLen * 0.9f + neckR}, 5, 9)
                                   : makeBox({neckR * 0.5f, neckR * 0.8f, s.neckLen + neckR});
    mm.transform(trs({0, s.kind == "lion" ? 0.0f : neckR * 0.8f, s.neckLen * 0.5f}));
    m.setMesh(mane, part(mm, kSecond), mat);
  }

  // Head, roughly level again.
  r.head = m.addNode(r.neck, "Head", {0, 0, s.neckLen}, {s.neckPitch * 0.85f, 0, 0});
  glm::vec3 hs = s.head;
  MeshData head = makeEllipsoid(hs * 0.5f, 5, 8);
  head.transform(trs({0, 0, hs.z * 0.2f})).paint(cell(kHead));
  if (s.snout > 0) {
    MeshData snout = makeBox({hs.x * 0.6f, hs.y * 0.5f, s.snout + hs.z * 0.2f});
    snout.transform(trs({0, -hs.y * 0.15f, hs.z * 0.55f + s.snout * 0.5f})).paint(cell(kHead));
    head.append(snout);
    MeshData nose = makeBox({hs.x * 0.4f, hs.y * 0.25f, 0.04f});
    nose.transform(trs({0, -hs.y * 0.05f, hs.z * 0.65f + s.snout})).paint(cell(kNose));
    head.append(nose);
  }
  for (int side = -1; side <= 1; side += 2) {
    MeshData eye = makeEllipsoid(glm::vec3(std::max(0.025f, hs.x * 0.09f)), 3, 5);
    eye.transform(trs({float(side) * hs.x * 0.42f, hs.y * 0.15f, hs.z * 0.45f})).paint(cell(kEye));
    head.append(eye);
  }
  m.setMesh(r.head, head.flat(), mat);

  if (s.ear > 0 || s.bigEars) {
    int ears = m.addNode(r.head, "Ears");
    MeshData e;
    for (int side = -1; side <= 1; side += 2) {
      MeshData one = s.bigEars ? makeBox({0.08f, hs.y * 1.1f, hs.z * 0.9f})
                               : makeCylinder(s.ear * 0.45f, 0.0f, s.ear, 4);
      if (s.bigEars)
        one.transform(trs({float(side) * hs.x * 0.6f, 0, -hs.z * 0.1f}, {0, float(side) * 25, 0}));
      else
        one.transform(trs({float(side) * hs.x * 0.3f, hs.y * 0.4f, -hs.z * 0.05f}, {-15, 0, float(side) * -20}));
      e.append(one);
    }
    m.setMesh(ears, part(e, s.bigEars ? kBody : kHead), mat);
  }
  if (s.horns) {
    int n = m.addNode(r.head, "Horns");
    MeshData h = makeCylinder(hs.x * 0.16f, 0, hs.y * 0.9f, 6);
    h.transform(trs({0, hs.y * 0.1f, hs.z * 0.55f + s.snout}, {-25, 0, 0}));
    MeshData h2 = makeCylinder(hs.x * 0.11f, 0, hs.y * 0.45f, 6);
    h2.transform(trs({0, hs.y * 0.25f, hs.z * 0.35f + s.snout * 0.5f}, {-15, 0, 0}));
    h.append(h2);
    m.setMesh(n, part(h, kAccent), mat);
  }
  if (s.antlers) {
    int n = m.addNode(r.head, "Antlers");
    MeshData a;
    for (int side = -1; side <= 1; side += 2) {
      float sd = float(side);
      MeshData beam = makeCylinder(0.03f, 0.018f, 0.65f, 5);
      beam.transform(trs({sd * hs.x * 0.25f, hs.y * 0.4f, 0}, {-20, 0, sd * -35}));
      a.append(beam);
      for (int t = 0; t < 3; ++t) {
        MeshData tine = makeCylinder(0.018f, 0.0f, 0.25f, 4);
        float up = 0.2f + 0.18f * float(t);
        tine.transform(trs({sd * (hs.x * 0.25f + up * 0.57f), hs.y * 0.4f + up * 0.8f, 0.0f}, {-50, 0, sd * -10}));
        a.append(tine);
      }
    }
    m.setMesh(n, part(a, kAccent), mat);
  }
  if (s.tusks) {
    int n = m.addNode(r.head, "Tusks");
    MeshData t;
    float len = s.kind == "elephant" ? 0.9f : 0.12f;
    for (int side = -1; side <= 1; side += 2) {
      MeshData one = makeCylinder(len * 0.09f + 0.01f, 0.0f, len, 5);
      one.transform(trs({float(side) * hs.x * 0.25f, -hs.y * 0.25f, hs.z * 0.5f + s.snout * 0.8f}, {60, 0, 0}));
      t.append(one);
    }
    m.setMesh(n, part(t, kAccent), mat);
  }
  if (s.trunk) {
    int n = m.addNode(r.head, "Trunk", {0, -hs.y * 0.1f, hs.z * 0.55f}, {155, 0, 0});
    MeshData t = makeCylinder(hs.x * 0.16f, hs.x * 0.08f, 1.5f, 7);
    m.setMesh(n, part(t, kHead), mat);
  }

  // Tail hangs back and down.
  r.tail = m.addNode(r.torso, "Tail", {0, hd * 0.3f, -hl * 0.95f}, {s.biped ? -80.0f : -140.0f, 0, 0});
  float tailR = s.biped ? hw * 0.6f : (s.bushyTail ? s.width * 0.16f : 0.035f);
  MeshData tail = makeCylinder(tailR, s.bushyTail ? tailR * 0.6f : tailR * 0.3f, std::max(0.1f, s.tail), 6);
  tail.paint(cell(s.biped ? kBody : kSecond));
  if (s.bushyTail) {
    MeshData tip = makeEllipsoid({tailR, s.tail * 0.2f, tailR}, 3, 6);
    tip.transform(trs({0, s.tail, 0})).paint(cell(kAccent));
    tail.append(tip);
  }
  m.setMesh(r.tail, tail.flat(), mat);

  // Hit zones and organs. Zone nodes come after the visual parts.
  float headR = std::max({hs.x, hs.y, hs.z}) * 0.55f;
  int hz = m.addNode(r.head, std::string(C::kHeadZone));
  addZone(m, hz, "Head", Collider::sphere({0, 0, hs.z * 0.25f}, headR));
  int brain = m.addNode(r.head, std::string(C::kOrganBrain), {0, hs.y * 0.12f, hs.z * 0.05f});
  float brainR = std::max(0.05f, headR * 0.35f);
  addZone(m, brain, "Brain", Collider::sphere({0, 0, 0}, brainR));
  float organScale = std::max(0.08f, s.width * 0.22f);
  int heart = m.addNode(r.torso, std::string(C::kOrganHeart), {0, -hd * 0.25f, hl * 0.45f});
  addZone(m, heart, "Heart", Collider::sphere({0, 0, 0}, organScale));
  int lungs = m.addNode(r.torso, std::string(C::kOrganLungs), {0, hd * 0.1f, hl * 0.3f});
  addZone(m, lungs, "Lungs", Collider::box({0, 0, 0}, {s.width * 0.65f, s.depth * 0.5f, s.length * 0.28f}));
  int bz = m.addNode(r.torso, std::string(C::kBodyZone));
  addZone(m, bz, "Body", Collider::box({0, 0, 0}, {s.width * 0.95f, s.depth * 0.95f, s.length * 0.95f}));

  // Organ markers: first child of each organ, hidden until the thermal view.
  auto marker = [&](int organ, const std::string& name, MeshData md) {
    int n = m.addNode(organ, name);
    m.nodes[size_t(n)].active = false;
    m.nodes[size_t(n)].layer = C::kMarkerLayer;
    m.setMesh(n, md.paint({0.5f, 0.5f}).flat(), organMat);
  };
  marker(brain, "BrainMarker", makeEllipsoid(glm::vec3(brainR * 0.9f, brainR * 0.7f, brainR), 4, 7));
  marker(heart, "HeartMarker", makeEllipsoid(glm::vec3(organScale * 0.8f, organScale, organScale * 0.8f), 4, 7));
  MeshData lobes = makeEllipsoid({s.width * 0.14f, s.depth * 0.22f, s.length * 0.12f}, 4, 7);
  MeshData lobe2 = lobes;
  lobes.transform(trs({-s.width * 0.16f, 0, 0}));
  lobe2.transform(trs({s.width * 0.16f, 0, 0}));
  lobes.append(lobe2);
  marker(lungs, "LungMarker", lobes);

  for (auto& n : m.nodes)
    if (n.layer == 0) n.layer = C::kAnimalLayer;
  return r;
}

// Loops sampled at n+1 keys over `period` seconds.
template <class F>
Channel loop(int node, Channel::Path path, float period, int n, F f) {
  Channel c;
  c.node = node;
  c.path = path;
  for (int i = 0; i <= n; ++i) {
    float t = period * float(i) / float(n);
    c.times.push_back(t);
    c.values.push_back(f(6.2831853f * float(i) / float(n)));
  }
  return c;
}

void addClips(Model& m, const Spec& s, const Rig& r) {
  using P = Channel::Path;
  const Node& torso = m.nodes[size_t(r.torso)];
  glm::vec3 tp = torso.position, te = torso.euler;
  glm::vec3 ne = m.nodes[size_t(r.neck)].euler, he = m.nodes[size_t(r.head)].euler;
  glm::vec3 tle = m.nodes[size_t(r.tail)].euler;

  auto gait = [&](const char* name, float period, float swing, float bob) {
    Clip c{name, {}};
    for (size_t i = 0; i < r.legs.size(); ++i) {
      // Diagonal pairs move together; a biped alternates.
      float phase = s.biped ? float(i) * 3.14159f : ((i == 0 || i == 3) ? 0.0f : 3.14159f);
      c.channels.push_back(loop(r.legs[i], P::Rotation, period, 12,
                                [&, phase](float a) { return glm::vec3(swing * std::sin(a + phase), 0, 0); }));
    }
    for (size_t i = 0; i < r.arms.size(); ++i)
      c.channels.push_back(loop(r.arms[i], P::Rotation, period, 12,
                                [&, i](float a) { return glm::vec3(40 + 15 * std::sin(a + float(i) * 3.14f), 0, 0); }));
    c.channels.push_back(loop(r.torso, P::Translation, period, 12,
                              [&](float a) { return tp + glm::vec3(0, bob * std::fabs(std::sin(a)), 0); }));
    c.channels.push_back(
        loop(r.neck, P::Rotation, period, 12, [&](float a) { return ne + glm::vec3(swing * 0.15f * std::sin(2 * a), 0, 0); }));
    c.channels.push_back(
        loop(r.tail, P::Rotation, period, 12, [&](float a) { return tle + glm::vec3(0, 12 * std::sin(a), 0); }));
    m.clips.push_back(std::move(c));
  };

  {
    Clip idle{std::string(C::kClipIdle), {}};
    idle.channels.push_back(loop(r.neck, P::Rotation, 3.0f, 12, [&](float a) {
      return ne + glm::vec3(6 * std::sin(a), 8 * std::sin(a * 0.5f), 0);
    }));
    idle.channels.push_back(
        loop(r.head, P::Rotation, 3.0f, 12, [&](float a) { return he + glm::vec3(0, 10 * std::sin(a), 0); }));
    idle.channels.push_back(
        loop(r.tail, P::Rotation, 3.0f, 12, [&](float a) { return tle + glm::vec3(0, 20 * std::sin(2 * a), 0); }));
    idle.channels.push_back(loop(r.torso, P::Scale, 3.0f, 12, [&](float a) {
      float b = 1.0f + 0.02f * std::sin(2 * a);
      return glm::vec3(b, b, 1);
    }));
    m.clips.push_back(std::move(idle));
  }
  gait(C::kClipWalk.data(), 1.1f, 22, 0.03f * s.legLen);
  gait(C::kClipRun.data(), 0.55f, 42, 0.12f * s.legLen);

  // Death: the body rolls onto its side and settles on the ground.
  {
    Clip d{std::string(C::kClipDeath), {}};
    float lie = s.width * 0.5f;
    Channel rot{r.torso, P::Rotation, {0, 0.4f, 0.8f}, {te, te + glm::vec3(0, 0, 45), te + glm::vec3(0, 0, 88)}};
    Channel pos{r.torso, P::Translation, {0, 0.4f, 0.8f}, {tp, glm::mix(tp, {0, lie, 0}, 0.5f), {0, lie, 0}}};
    d.channels.push_back(rot);
    d.channels.push_back(pos);
    d.channels.push_back({r.neck, P::Rotation, {0, 0.8f}, {ne, ne + glm::vec3(20, 0, 0)}});
    for (size_t i = 0; i < r.legs.size(); ++i)
      d.channels.push_back({r.legs[i], P::Rotation, {0, 0.8f}, {{0, 0, 0}, {(i % 2 ? 15.0f : -15.0f), 0, 0}}});
    m.clips.push_back(std::move(d));
  }
  if (C::isAggressive(s.kind)) {
    Clip a{std::string(C::kClipAttack), {}};
    a.channels.push_back({r.neck, P::Rotation, {0, 0.25f, 0.45f, 0.8f}, {ne, ne + glm::vec3(-20, 0, 0), ne + glm::vec3(25, 0, 0), ne}});
    a.channels.push_back({r.torso,
                          P::Translation,
                          {0, 0.25f, 0.45f, 0.8f},
                          {tp, tp + glm::vec3(0, 0.05f, -0.1f), tp + glm::vec3(0, 0, 0.25f), tp}});
    if (!s.biped) {
      for (int i = 0; i < 2; ++i)
        a.channels.push_back({r.legs[size_t(i)], P::Rotation, {0, 0.25f, 0.45f, 0.8f},
                              {{0, 0, 0}, {-35, 0, 0}, {10, 0, 0}, {0, 0, 0}}});
    }
    m.clips.push_back(std::move(a));
  }
}

// Bakes the death pose into the node transforms (variant 1 lies on the other
// side, variant 2 also drops the head) and strips game behaviour from a copy.
Model corpse(const Model& live, const Spec& s, const Rig& r, int variant) {
  Model c = live;
  c.clips.clear();
  for (auto& n : c.nodes) {
    n.collider = {};
    if (n.layer == C::kHitZoneLayer) n.tag = "Untagged";
    n.layer = 0;
    n.clip.clear();
  }
  c.nodes[0].tag = "Untagged";
  Node& t = c.nodes[size_t(r.torso)];
  t.position = {0, s.width * 0.5f, 0};
  t.euler += glm::vec3(0, 0, variant == 1 ? -88.0f : 88.0f);
  for (size_t i = 0; i < r.legs.size(); ++i) c.nodes[size_t(r.legs[i])].euler = {(i % 2 ? 15.0f : -15.0f), 0, 0};
  if (variant == 2) c.nodes[size_t(r.neck)].euler += glm::vec3(35, 0, 0);
  return c;
}

// ---- What a bullet does to an animal: zone classes on the zone colliders, the health holder on
// the root with its corpses, and corpses that fall from the pose the animal died in.

const char* zoneClass(const std::string& tag) {
  if (tag == "Head") return "Hit_Head";
  if (tag == "Brain") return "Hit_Brain";
  if (tag == "Heart") return "Hit_Heart";
  if (tag == "Lungs") return "Hit_Lungs";
  if (tag == "Body") return "Hit_Body";
  return nullptr;
}

nlohmann::json soundList(const char* sound) { return nlohmann::json::array({{{"asset", sound}}}); }

nlohmann::json withDamage(nlohmann::json prefab, const std::string& kind) {
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
    if (const char* cls = zoneClass(o.value("tag", ""))) {
      o["components"].push_back(
          {{"type", cls}, {"enabled", true}, {"fields", {{"Sounds", soundList("sounds/impact_flesh.wav")}}}});
    }
    for (auto& c : o["children"]) walk(c);
  };
  nlohmann::json& root = prefab["objects"][0];
  walk(root);
  // One corpse per death variant, indexed by the zone's suffix.
  nlohmann::json corpses = nlohmann::json::array();
  for (int v : C::kCorpseVariants) corpses.push_back({{"prefab", C::corpsePrefab(kind, v)}});
  // A rifle bullet (damage 10) kills through a vital zone (x3) at once, through the body in three.
  root["components"].push_back({{"type", "DamageManager"},
                                {"enabled", true},
                                {"fields", {{"deadbody", corpses}, {"hp", 30}, {"Score", 10}}}});
  return prefab;
}

// The corpse falls once from the animal's rest pose into its own and stays there.
void addFall(Model& corpse, const Model& live, const Rig& r) {
  using P = Channel::Path;
  const float t = 0.8f;
  Clip fall{std::string(C::kClipDeath), {}};
  auto rot = [&](int node) {
    fall.channels.push_back({node, P::Rotation, {0, t}, {live.nodes[size_t(node)].euler, corpse.nodes[size_t(node)].euler}});
  };
  fall.channels.push_back(
      {r.torso, P::Translation, {0, t}, {live.nodes[size_t(r.torso)].position, corpse.nodes[size_t(r.torso)].position}});
  rot(r.torso);
  rot(r.neck);
  for (int leg : r.legs) rot(leg);
  corpse.clips.push_back(std::move(fall));
  corpse.nodes[0].clip = std::string(C::kClipDeath);
}

nlohmann::json fallOnce(nlohmann::json prefab) {
  for (auto& c : prefab["objects"][0]["components"])
    if (c.value("type", "") == "Animation") c["fields"]["wrapMode"] = 4;  // clamp at the last key
  return prefab;
}

bool writeAnimal(Output& out, const Model& m, const std::string& kind) {
  const std::string model = C::animalModel(kind);
  const bool ok = out.model(m, model);
  const nlohmann::json prefab = withAnimalAi(withDamage(prefabJson(m, model), kind), kind);
  const bool variant = writeAggressiveVariant(out, prefab, kind);
  return out.json(prefab, C::animalPrefab(kind)) && ok && variant;
}

bool writeCorpse(Output& out, Model corpse, const Model& live, const Rig& r, const std::string& kind, int variant) {
  addFall(corpse, live, r);
  const std::string model = C::corpseModel(kind, variant);
  const bool ok = out.model(corpse, model);
  return out.json(fallOnce(prefabJson(corpse, model)), C::corpsePrefab(kind, variant)) && ok;
}

}  // namespace

void generateAnimals(Output& out) {
  // Drawn without the depth test, so the thermal camera shows the organs through the body.
  out.material("materials/organ_marker.json", "unlit", {1.0f, 0.15f, 0.1f, 1}, {}, {{"_ZTest", 0.0}});
  for (const Spec& s : specs()) {
    if (out.options().subset && s.kind != "deer") continue;
    std::string tex = "textures/animals/" + s.kind + ".png";
    out.png(palette(s), tex);
    out.material(C::animalMaterial(s.kind), "lit", {1, 1, 1, 1}, tex, {{"_Glossiness", 0.15}});
    out.material(C::animalThermalMaterial(s.kind), "thermal", {1.0f, 0.55f, 0.1f, 1}, {},
                 {{"_Intensity", 1.0}});
    Model m;
    int mat = m.addMaterial({s.kind, {1, 1, 1, 1}, tex, C::animalMaterial(s.kind)});
    int organ = m.addMaterial({"organ_marker", {1.0f, 0.15f, 0.1f, 1}, {}, "materials/organ_marker.json"});
    Rig r = build(m, s, mat, organ);
    addClips(m, s, r);
    m.nodes[0].clip = std::string(C::kClipIdle);
    writeAnimal(out, m, s.kind);
    addRadarMarker(out, C::animalPrefab(s.kind));
    // A charging animal stays on the radar: its aggressive variant carries the marker too.
    if (hasAggressiveVariant(s.kind)) addRadarMarker(out, aggressivePrefab(s.kind));
    for (int v : C::kCorpseVariants) writeCorpse(out, corpse(m, s, r, v), m, r, s.kind, v);
  }
}

}  // namespace contentgen
