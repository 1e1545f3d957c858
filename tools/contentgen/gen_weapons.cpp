// Rifles, their HUD dummies and bolts, the bullet and the shell casing.
#include <cmath>

#include "contracts.h"
#include "output.h"
#include "random.h"

namespace contentgen {

namespace {

namespace C = contract;
using P = Channel::Path;

// Doubles as the column order of the palette texture, so it has to match the order of cols in
// palette(). kCells stays last because it serves as the count.
enum Cell { kStock, kMetal, kScopeBody, kLens, kAccent, kCells };
// Texture coordinate of the centre of a 16-pixel column in the 128-pixel-wide palette. kLens (3)
// gives (48 + 8) / 128 = 0.4375. Aiming at the centre keeps texture filtering from bleeding in the
// neighbouring colour.
glm::vec2 cell(int c) { return {(float(c) * 16.0f + 8.0f) / 128.0f, 0.5f}; }

// The measurements and colours that tell one rifle from the next. The full rifle, the dummy and
// the loose bolt of an index are built from the same spec, which keeps them matching.
struct RifleSpec {
  float barrel, barrelR, stockLen, stockDrop, scopeLen, scopeR, magDepth;
  glm::vec3 stock, metal, scope, accent;
  bool thumbhole;
};

// The seed depends on the index alone, so rifle i comes out the same whether one rifle or the
// whole set is generated. The draws are taken in a fixed order (barrel, stockLen, stockDrop,
// magDepth); inserting or reordering one changes the values after it.
RifleSpec rifleSpec(int i) {
  Rng rng(1000u + uint64_t(i));
  const glm::vec3 stocks[] = {{.45f, .27f, .13f}, {.12f, .12f, .12f}, {.33f, .36f, .22f}, {.85f, .86f, .88f},
                              {.62f, .50f, .34f}, {.30f, .17f, .09f}, {.20f, .22f, .26f}, {.55f, .35f, .18f},
                              {.40f, .42f, .36f}, {.70f, .12f, .10f}};
  RifleSpec s;
  // The step per index equals the random spread, so barrels get longer with i without overlapping
  // ranges: rifle 0 has 0.50 to 0.54, rifle 1 has 0.54 to 0.58.
  s.barrel = 0.5f + 0.04f * float(i) + rng.range(0, 0.04f);
  s.barrelR = 0.011f + 0.001f * float(i % 4);
  s.stockLen = 0.32f + rng.range(0, 0.06f);
  s.stockDrop = rng.range(0.02f, 0.06f);
  s.scopeLen = 0.28f + 0.015f * float(i);
  s.scopeR = 0.02f + 0.002f * float(i % 5);
  s.magDepth = 0.05f + rng.range(0, 0.04f);
  // The table holds ten colours, so an index of 10 or more wraps round to the start.
  s.stock = stocks[i % 10];
  s.metal = glm::vec3(0.12f + 0.02f * float(i % 3));
  // Rifle 3 has the near-white stock from the table, and gets a pale scope to go with it.
  s.scope = i == 3 ? glm::vec3(.8f) : glm::vec3(0.06f, 0.06f, 0.07f);
  s.accent = glm::vec3(0.75f, 0.6f, 0.25f);
  s.thumbhole = i % 3 == 2;
  return s;
}

// Paints one 16 by 16 block per Cell. The five blocks fill x = 0 to 79; the rest of the 128 pixels
// keeps the transparent black the Image starts with.
Image palette(const RifleSpec& s) {
  Image img(128, 16);
  glm::vec3 cols[kCells] = {s.stock, s.metal, s.scope, {0.25f, 0.45f, 0.6f}, s.accent};
  for (int c = 0; c < kCells; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The noise runs about eight times faster down y (2.5) than along x (0.3), which stretches
        // it into streaks like wood grain. Only the stock block gets it; the others are multiplied
        // by 1.
        float g = c == kStock ? 0.9f + 0.2f * valueNoise(float(x) * 0.3f, float(y) * 2.5f, 5u) : 1.0f;
        img.set(c * 16 + x, y, glm::vec4(glm::clamp(cols[c] * g, 0.0f, 1.0f), 1));
      }
  return img;
}

// Hard-edged counterpart of smooth(): flat() gives each triangle its own vertices and face normal.
// Painting first is fine because flat() carries the coordinates over.
MeshData part(MeshData m, int c) { return m.paint(cell(c)).flat(); }
// Rounded parts keep their smooth normals.
MeshData smooth(MeshData m, int c) { return m.paint(cell(c)); }

// One cross-section of a loft: an ellipse of width w and height h centred at (0, y) at depth z.
struct Station {
  // Sections are listed in order along the tube. w and h are full sizes and must not be zero,
  // since the normals in loft() divide by them.
  float z, y, w, h;
};

// A closed tube through elliptic sections along +Z with smooth normals and capped ends: stocks,
// grips and fore-ends with rounded edges instead of boxes.
MeshData loft(const std::vector<Station>& st, int seg) {
  // Needs at least one station, because the caps read the first and the last.
  MeshData m;
  for (const Station& k : st)
    for (int i = 0; i <= seg; ++i) {
      // The loop runs to seg inclusive, so the first and last vertex of a ring share a position
      // but carry u = 0 and u = 1, which lets a texture wrap without running backwards over the
      // last strip.
      float a = 6.2831853f * float(i) / float(seg), c = std::cos(a), sn = std::sin(a);
      m.positions.push_back({k.w * 0.5f * c, k.y + k.h * 0.5f * sn, k.z});
      // The normal of an ellipse is not its radius: each component is divided by the width of its
      // axis, so a flat section faces mostly along its short side. The taper between stations is
      // ignored, which leaves z at 0.
      m.normals.push_back(glm::normalize(glm::vec3(c / k.w, sn / k.h, 0)));
      m.uvs.push_back({float(i) / float(seg), k.z});
    }
  const uint32_t ring = uint32_t(seg + 1);
  for (uint32_t j = 0; j + 1 < st.size(); ++j)
    for (uint32_t i = 0; i < uint32_t(seg); ++i) {
      // Corners of one quad: a and b are neighbours on ring j, c and d the same two places on ring
      // j + 1.
      uint32_t a = j * ring + i, b = a + 1, c = a + ring, d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
    }
  // The caps repeat the end rings with normals along Z. Sharing the side vertices would blend the
  // two directions and round off the edge.
  for (int end = 0; end < 2; ++end) {
    const Station& k = end ? st.back() : st.front();
    glm::vec3 n(0, 0, end ? 1.0f : -1.0f);
    uint32_t centre = uint32_t(m.positions.size());
    m.positions.push_back({0, k.y, k.z});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, k.z});
    for (int i = 0; i <= seg; ++i) {
      float a = 6.2831853f * float(i) / float(seg);
      m.positions.push_back({k.w * 0.5f * std::cos(a), k.y + k.h * 0.5f * std::sin(a), k.z});
      m.normals.push_back(n);
      m.uvs.push_back({0.5f, k.z});
    }
    // A fan around the centre vertex. The last triangle reaches centre + 1 + seg, the repeated
    // vertex that closes the ring.
    for (uint32_t i = 0; i < uint32_t(seg); ++i) m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
  // Wind every triangle to face the way its normals point (front faces outward).
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    glm::vec3 p0 = m.positions[m.indices[t]], p1 = m.positions[m.indices[t + 1]], p2 = m.positions[m.indices[t + 2]];
    glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    // Both caps are emitted in the same rotational order though they face opposite ways, so the
    // one at the front station is turned here. The side quads would also be turned if the stations
    // ran toward -Z.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
  return m;
}

// Indices into the nodes of the Model passed to buildRifle(). They mean nothing in another Model.
struct RifleRig {
  int model, bolt, magazine;
};

// Barrel along +Z; the grip near the origin, the butt toward -Z.
RifleRig buildRifle(Model& m, int root, const RifleSpec& s, int mat, int lensMat, bool full) {
  RifleRig r{};
  r.model = m.addNode(root, "Model");
  int stock = m.addNode(r.model, "Stock");
  // Butt, comb and wrist, the action bed and the fore-end in one rounded piece, then the grip.
  const float butt = -s.stockLen - 0.085f, d = s.stockDrop;
  MeshData st = loft({{butt, -0.045f - d, 0.040f, 0.125f},
                      {butt + 0.012f, -0.043f - d, 0.046f, 0.135f},
                      {butt + 0.12f, -0.036f - d * 0.75f, 0.044f, 0.11f},
                      {-0.17f, -0.022f - d * 0.3f, 0.036f, 0.07f},
                      {-0.10f, -0.018f, 0.032f, 0.048f},
                      {-0.02f, -0.024f, 0.046f, 0.056f},
                      {0.16f, -0.027f, 0.045f, 0.046f},
                      {0.33f, -0.024f, 0.036f, 0.034f},
                      {0.345f, -0.024f, 0.028f, 0.026f}},
                     14);
  MeshData grip = loft({{0, 0, 0.030f, 0.040f}, {0.05f, 0, 0.033f, 0.044f}, {0.095f, 0, 0.031f, 0.042f}, {0.1f, 0, 0.024f, 0.032f}}, 12);
  // The grip is lofted along +Z; turning it 110 degrees about X points it down and slightly back.
  grip.transform(trs({0, -0.03f, -0.085f}, {110, 0, 0}));
  st.append(grip);
  // Paint before the pad is appended: paint() overwrites the coordinates of the whole mesh, and
  // would give the pad the stock colour.
  st.paint(cell(kStock));
  // A dark recoil pad on the butt.
  MeshData pad = loft({{butt - 0.014f, -0.045f - d, 0.041f, 0.126f}, {butt + 0.001f, -0.045f - d, 0.043f, 0.13f}}, 14);
  st.append(smooth(pad, kMetal));
  m.setMesh(stock, std::move(st), mat);

  int recv = m.addNode(r.model, "Receiver");
  MeshData rc = makeCylinder(0.02f, 0.02f, 0.22f, 16);
  // makeCylinder() grows from y = 0 along +Y. The 90 degree turn about X lays it along +Z, so the
  // translation sets where it starts: the receiver runs from z = -0.08 to 0.14. The barrel and
  // scope pieces are placed the same way.
  rc.transform(trs({0, 0.0f, -0.08f}, {90, 0, 0}));
  MeshData guard = makeBox({0.01f, 0.035f, 0.06f});
  guard.transform(trs({0, -0.05f, 0.0f}));
  rc.append(guard);
  m.setMesh(recv, smooth(rc, kMetal), mat);

  // Starts at z = 0.13, one centimetre inside the receiver's end, so no gap shows at the joint.
  int barrel = m.addNode(r.model, "Barrel", {0, 0.004f, 0.13f});
  MeshData br = makeCylinder(s.barrelR * 1.3f, s.barrelR, s.barrel, 16);
  br.transform(trs({0, 0, 0}, {90, 0, 0}));
  MeshData brake = makeCylinder(s.barrelR * 1.5f, s.barrelR * 1.5f, 0.04f, 16);
  brake.transform(trs({0, 0, s.barrel}, {90, 0, 0}));
  br.append(brake);
  m.setMesh(barrel, smooth(br, kMetal), mat);

  int scope = m.addNode(r.model, "Scope", {0, 0.065f, 0.02f});
  // Tube, eyepiece and objective bells flaring out of it, the turret in the middle.
  MeshData sc = makeCylinder(s.scopeR, s.scopeR, s.scopeLen, 18);
  sc.transform(trs({0, 0, -s.scopeLen * 0.5f}, {90, 0, 0}));
  MeshData eye = makeCylinder(s.scopeR * 1.3f, s.scopeR, 0.06f, 18);
  eye.transform(trs({0, 0, -s.scopeLen * 0.5f}, {90, 0, 0}));
  sc.append(eye);
  // Has no caps, because its ends sit within the tube and the objective. It ends 0.03 past the
  // tube's half length and the objective starts at 0.026, so the two overlap by 4 mm.
  MeshData flare = makeCylinder(s.scopeR, s.scopeR * 1.45f, 0.05f, 18, false);
  flare.transform(trs({0, 0, s.scopeLen * 0.5f - 0.02f}, {90, 0, 0}));
  sc.append(flare);
  MeshData objective = makeCylinder(s.scopeR * 1.45f, s.scopeR * 1.45f, 0.045f, 18);
  objective.transform(trs({0, 0, s.scopeLen * 0.5f + 0.026f}, {90, 0, 0}));
  sc.append(objective);
  // Two mounts from y = -0.06 to -0.01 below the scope axis. With the node at 0.065 they reach
  // down to 0.005, inside the receiver, whose top is at 0.02.
  for (float z : {-0.06f, 0.06f}) {
    MeshData ring = makeBox({0.018f, 0.05f, 0.02f});
    ring.transform(trs({0, -0.035f, z}));
    sc.append(ring);
  }
  MeshData turret = makeCylinder(0.012f, 0.012f, 0.03f, 12);
  turret.transform(trs({0, s.scopeR, 0}));
  sc.append(turret);
  m.setMesh(scope, smooth(sc, kScopeBody), mat);
  if (full) {
    // A separate node because the glass has its own material. The disc lies just behind the node,
    // so its front meets the bell's front: for scopeLen 0.28 both are at 0.14 + 0.071 = 0.211.
    int lens = m.addNode(scope, "Lens", {0, 0, s.scopeLen * 0.5f + 0.071f});
    MeshData ln = makeCylinder(s.scopeR * 1.3f, s.scopeR * 1.3f, 0.004f, 18);
    ln.transform(trs({0, 0, -0.004f}, {90, 0, 0}));
    m.setMesh(lens, ln.paint({0.5f, 0.5f}).flat(), lensMat);
  }

  r.magazine = m.addNode(r.model, "Magazine", {0, -0.04f, 0.05f});
  MeshData mg = makeBox({0.03f, s.magDepth, 0.07f});
  // Moved down by half its depth so that it hangs from the node. A deeper magazine grows downward
  // and its top stays in place.
  mg.transform(trs({0, -s.magDepth * 0.5f, 0}, {-8, 0, 0}));
  m.setMesh(r.magazine, part(mg, kMetal), mat);

  // The node sits on the bolt's own axis, so the Z rotation in the "Bolt" clip turns the bolt in
  // place instead of swinging it round.
  r.bolt = m.addNode(r.model, "Bolt", {0.0f, 0.0f, -0.06f});
  MeshData bt = makeCylinder(0.008f, 0.008f, 0.1f, 6);
  bt.transform(trs({0, 0, -0.05f}, {90, 0, 0}));
  MeshData handle = makeCylinder(0.005f, 0.005f, 0.06f, 5);
  handle.transform(trs({0.0f, 0, -0.03f}, {0, 0, -80}));
  MeshData knob = makeEllipsoid(glm::vec3(0.011f), 3, 6);
  knob.transform(trs({0.06f, -0.012f, -0.03f}));
  bt.append(handle);
  bt.append(knob);
  m.setMesh(r.bolt, part(bt, kAccent), mat);

  if (full) {
    // Ejection port on the right; its +X is the ejection direction.
    m.addNode(r.model, std::string(C::kShellSpawn), {0.03f, 0.01f, -0.02f});
    // The tip of the brake: barrel node at 0.13, plus the barrel, plus 0.04 of brake. It has to
    // follow any change to those lengths.
    m.addNode(r.model, std::string(C::kMuzzle), {0, 0.004f, 0.13f + s.barrel + 0.04f});
  }
  return r;
}

// Must run on the Model that buildRifle() filled. Translation keys hold complete local positions,
// not offsets, so the rest positions of the bolt and magazine are read first and each key is built
// on them.
void rifleClips(Model& m, const RifleRig& r) {
  glm::vec3 bp = m.nodes[size_t(r.bolt)].position, mp = m.nodes[size_t(r.magazine)].position;
  Channel breath{r.model, P::Rotation, {}, {}};
  // Nine keys over two seconds. The sine is back at zero on the last one, so the loop has no jump.
  // Yaw runs at twice the rate of pitch, tracing a slow figure of eight.
  for (int i = 0; i <= 8; ++i) {
    float a = 6.2831853f * float(i) / 8.0f;
    breath.times.push_back(2.0f * float(i) / 8.0f);
    breath.values.push_back({0.6f * std::sin(a), 0.3f * std::sin(a * 2), 0});
  }
  m.clips.push_back({"Idle", {breath}});
  // The kick peaks after 0.05 s, 7 cm back with the muzzle raised 7 degrees, and takes 0.3 s to
  // settle.
  m.clips.push_back({"Shoot",
                     {{r.model, P::Translation, {0, 0.05f, 0.35f}, {{0, 0, 0}, {0, 0.01f, -0.07f}, {0, 0, 0}}},
                      {r.model, P::Rotation, {0, 0.05f, 0.35f}, {{0, 0, 0}, {-7, 0, 1}, {0, 0, 0}}}}});
  // The two bolt channels interlock: it turns up by 0.2 s, slides back 9 cm and returns between
  // 0.2 and 0.7 s, and turns down only after that. Changing the times of one channel alone would
  // make it slide while locked.
  m.clips.push_back({"Bolt",
                     {{r.bolt, P::Rotation, {0, 0.2f, 0.7f, 0.9f, 1.0f}, {{0, 0, 0}, {0, 0, 70}, {0, 0, 70}, {0, 0, 0}, {0, 0, 0}}},
                      {r.bolt,
                       P::Translation,
                       {0, 0.2f, 0.45f, 0.7f, 1.0f},
                       {bp, bp, bp + glm::vec3(0, 0, -0.09f), bp, bp}},
                      {r.model, P::Rotation, {0, 0.3f, 0.8f, 1.0f}, {{0, 0, 0}, {-2, 0, 12}, {-2, 0, 12}, {0, 0, 0}}}}});
  // The magazine is out of the rifle at 0.6 s, stays down until 1.0 s and is nearly home at 1.3 s.
  // The rifle is held tilted from 0.3 to 1.3 s, spanning the exchange.
  m.clips.push_back({"Reload",
                     {{r.magazine,
                       P::Translation,
                       {0, 0.3f, 0.6f, 1.0f, 1.3f, 1.6f},
                       {mp, mp + glm::vec3(0, -0.08f, 0), mp + glm::vec3(0, -0.35f, -0.05f),
                        mp + glm::vec3(0, -0.35f, -0.05f), mp + glm::vec3(0, -0.02f, 0), mp}},
                      {r.model,
                       P::Rotation,
                       {0, 0.3f, 1.3f, 1.6f},
                       {{0, 0, 0}, {8, 10, 25}, {8, 10, 25}, {0, 0, 0}}}}});
}

// Writes the materials and trail picture that the bullet shares across all rifles, then two
// models: the bullet with its glow and trail, and the spent shell.
void bullet(Output& out) {
  out.material("materials/bullet.json", "lit", {0.78f, 0.55f, 0.25f, 1}, {}, {{"_Glossiness", 0.8}});
  out.material("materials/bullet_glow.json", "transparent", {1.0f, 0.8f, 0.4f, 0.5f});
  out.material("materials/bullet_trail.json", "particles", {1, 1, 1, 0.6f}, "textures/effects/trail.png");
  Image trail(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      // Brightest on the centre line and fading to both edges: row 7 gives 0.9375, row 0 only
      // 0.0625. Squaring it in the alpha narrows the streak, and along fades it to nothing at x =
      // 0.
      float across = 1.0f - std::fabs((float(y) + 0.5f) / 8.0f - 1.0f);
      float along = float(x) / 63.0f;
      trail.set(x, y, {1, 0.95f, 0.85f, across * across * along});
    }
  out.png(trail, "textures/effects/trail.png");

  Model m;
  int brass = m.addMaterial({"bullet", {0.78f, 0.55f, 0.25f, 1}, {}, "materials/bullet.json"});
  int glow = m.addMaterial({"bullet_glow", {1.0f, 0.8f, 0.4f, 0.5f}, {}, "materials/bullet_glow.json"});
  int trailMat = m.addMaterial({"bullet_trail", {1, 1, 1, 0.6f}, "textures/effects/trail.png", "materials/bullet_trail.json"});
  int root = m.addNode(-1, "Bullet");
  m.nodes[size_t(root)].layer = 2;  // the bullet's own rays must not see it
  m.nodes[size_t(root)].collider = Collider::sphere({0, 0, 0}, 0.01f);
  m.nodes[size_t(root)].collider.isTrigger = true;
  // First animated child: the spinning slug.
  int spin = m.addNode(root, "Spin");
  MeshData body = makeCylinder(0.0042f, 0.0042f, 0.02f, 10);
  MeshData tip = makeCylinder(0.0042f, 0.0005f, 0.014f, 10);
  tip.transform(trs({0, 0.02f, 0}));
  body.append(tip);
  // Slug and tip together are 0.034 long; shifting by half of that puts the spin centre in the
  // middle.
  body.transform(trs({0, 0, -0.017f}, {90, 0, 0}));
  m.setMesh(spin, body.paint({0.5f, 0.5f}).flat(), brass);
  // Must match the name of a clip added further down, as must "Pulse" on the glow.
  m.nodes[size_t(spin)].clip = "Spin";
  // Second animated child: the tracer glow.
  int g = m.addNode(root, "Glow");
  m.setMesh(g, makeEllipsoid({0.008f, 0.008f, 0.03f}, 4, 8).paint({0.5f, 0.5f}).flat(), glow);
  m.nodes[size_t(g)].clip = "Pulse";
  m.addNode(root, std::string(C::kBulletPoint2), {0.0f, 0.015f, -0.12f});
  m.addNode(root, std::string(C::kBulletBehind), {0.0f, 0.06f, -0.45f});
  int tr = m.addNode(root, std::string(C::kBulletTrail));
  m.nodes[size_t(tr)].active = false;  // switched on by the shot
  MeshData ribbon;
  for (int k = 0; k < 2; ++k) {  // two crossed quads, 1.5 m long
    MeshData q = makeBox({0.01f, 0.0001f, 1.5f});
    // Box centres sit at the origin, so moving back 0.75 makes the ribbon run from the bullet to
    // 1.5 behind it. The second pass turns the quad 90 degrees about Z.
    q.transform(trs({0, 0, -0.75f}, {0, 0, float(k) * 90.0f}));
    ribbon.append(q);
  }
  // Replaces the box coordinates so the picture stretches once along the ribbon. Vertices lie at z
  // = -1.5 or 0: the far end gets u = 0, the transparent side. Each quad is wide in x or y and
  // almost flat in the other, so the sign of x + y tells which long edge a vertex is on.
  for (size_t i = 0; i < ribbon.positions.size(); ++i)
    ribbon.uvs[i] = {ribbon.positions[i].z < -0.5f ? 0.0f : 1.0f, ribbon.positions[i].x + ribbon.positions[i].y > 0 ? 1.0f : 0.0f};
  m.setMesh(tr, ribbon, trailMat);

  Channel sp{spin, P::Rotation, {}, {}};
  // One turn in 0.4 s. The quarter-turn keys are needed because 0 and 360 degrees are the same
  // orientation, and two keys alone would not describe a rotation.
  for (int i = 0; i <= 4; ++i) {
    sp.times.push_back(0.1f * float(i));
    sp.values.push_back({0, 0, 90.0f * float(i)});
  }
  m.clips.push_back({"Spin", {sp}});
  m.clips.push_back({"Pulse", {{g, P::Scale, {0, 0.1f, 0.2f}, {{1, 1, 1}, {1.4f, 1.4f, 1.2f}, {1, 1, 1}}}}});
  out.modelWithPrefab(m, std::string(C::kBulletModel), std::string(C::kBulletPrefab));

  Model shell;
  int sm = shell.addMaterial({"bullet", {0.78f, 0.55f, 0.25f, 1}, {}, "materials/bullet.json"});
  int s = shell.addNode(-1, "Shell");
  MeshData cs = makeCylinder(0.0055f, 0.0048f, 0.05f, 8);
  MeshData rim = makeCylinder(0.006f, 0.006f, 0.002f, 8);
  cs.append(rim);
  cs.transform(trs({0, 0, -0.025f}, {90, 0, 0}));
  shell.setMesh(s, cs.paint({0.5f, 0.5f}).flat(), sm);
  shell.nodes[size_t(s)].layer = 2;
  // The capsule takes the rim's radius and the length of the case, and the mesh was centred above
  // to fit it.
  shell.nodes[size_t(s)].collider = Collider::capsule({0, 0, 0}, 0.006f, 0.05f, 2);
  out.modelWithPrefab(shell, std::string(C::kShellModel), std::string(C::kShellPrefab));
}

}  // namespace

// Writes the shared lens material, then for each index a texture and material used by three
// models: the full animated rifle, a dummy without clips and a loose bolt. The bullet and shell
// follow once, also in a subset run.
void generateWeapons(Output& out) {
  out.material("materials/scope_lens.json", "scopelens", {0.6f, 0.75f, 0.9f, 0.35f}, {}, {{"_Reflection", 0.6}},
               "sky/scope_forest");
  int count = out.options().subset ? 1 : C::kRifleCount;
  for (int i = 0; i < count; ++i) {
    RifleSpec s = rifleSpec(i);
    std::string tex = "textures/rifles/rifle" + std::to_string(i) + ".png";
    std::string matAsset = "materials/rifle" + std::to_string(i) + ".json";
    out.png(palette(s), tex);
    out.material(matAsset, "lit", {1, 1, 1, 1}, tex, {{"_Glossiness", 0.35}});

    Model m;
    int mat = m.addMaterial({"rifle" + std::to_string(i), {1, 1, 1, 1}, tex, matAsset});
    int lens = m.addMaterial({"scope_lens", {0.6f, 0.75f, 0.9f, 0.35f}, {}, "materials/scope_lens.json"});
    int root = m.addNode(-1, "Rifle" + std::to_string(i));
    m.nodes[size_t(root)].clip = "Idle";
    RifleRig r = buildRifle(m, root, s, mat, lens, true);
    rifleClips(m, r);
    // Done after buildRifle() so that it reaches each node, including the markers and the lens.
    for (auto& node : m.nodes) node.layer = C::kRifleLayer;
    out.modelWithPrefab(m, C::rifleModel(i), C::riflePrefab(i));

    Model d;
    int dm = d.addMaterial({"rifle" + std::to_string(i), {1, 1, 1, 1}, tex, matAsset});
    // The same material is passed twice because a dummy has no lens to use the second.
    buildRifle(d, d.addNode(-1, "Dummy" + std::to_string(i)), s, dm, dm, false);
    out.modelWithPrefab(d, C::dummyRifleModel(i), "prefabs/dummy" + std::to_string(i) + ".json");

    Model b;
    int bm = b.addMaterial({"rifle" + std::to_string(i), {1, 1, 1, 1}, tex, matAsset});
    Model tmp;
    int tm = tmp.addMaterial({"x", {1, 1, 1, 1}, tex, matAsset});
    // Builds a whole throwaway rifle just to take its bolt, so the loose bolt cannot drift from
    // the one on the rifle. tmp itself is not written out.
    RifleRig tr = buildRifle(tmp, tmp.addNode(-1, "x"), s, tm, tm, false);
    int bn = b.addNode(-1, "Bolt" + std::to_string(i));
    // Copies the geometry only. Material indices belong to one Model, hence bm and not tm, and the
    // bolt's offset on the rifle is dropped, which leaves it centred on its own root.
    b.setMesh(bn, tmp.meshes[size_t(tmp.nodes[size_t(tr.bolt)].mesh)].data, bm);
    out.modelWithPrefab(b, C::boltModel(i), "prefabs/bolt" + std::to_string(i) + ".json");
  }
  bullet(out);
}

}  // namespace contentgen
