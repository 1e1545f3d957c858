/*
 * Turns a table of animal proportions and colours into a painted coat image and a jointed model of
 * meshes, hit zones and organ markers. The coat and the body are tied together by the coat
 * regions: meshes take their texture coordinates through at(), and animalCoat has to paint the
 * same columns with the matching colours. buildAnimal works outward from the torso, since a part
 * needs its parent's node index, then places the zones from the same measurements and fills in
 * missing layers last. The Rig it returns holds node indices into that model and the leg
 * measurements from which legAngles bends a leg to a foot position.
 */
#include "animal_body.h"

#include <algorithm>
#include <cmath>

#include "contracts.h"
#include "loft.h"
#include "random.h"

namespace contentgen {

namespace {

namespace C = contract;
constexpr float kPi = 3.14159265358979f;

// Coat regions along u of the 512x128 coat; v runs from the back (0) to the belly (1).
struct Region {
  int x0, x1;
};
constexpr int kCoatW = 512, kCoatH = 128;
// The regions tile the 512 columns without gap or overlap, x1 being excluded. animalCoat paints
// whatever is left after its tests as hoof, so a new region needs both columns here and a branch
// there.
constexpr Region kTorso{0, 256}, kNeckHead{256, 320}, kLegs{320, 384}, kMane{384, 416}, kAccent{416, 448},
    kEye{448, 464}, kNose{464, 480}, kEarIn{480, 496}, kHoof{496, 512};

glm::vec2 at(Region r, float s, float v) {
  // Insets the lookup by 1.5 texels on both sides so that it stays off the neighbouring region's
  // colours. For kEye (448 to 464), s = 0 gives x = 449.5 and s = 1 gives 462.5. An s outside 0 to
  // 1 is clamped rather than running into the next region.
  const float x = float(r.x0) + 1.5f + glm::clamp(s, 0.0f, 1.0f) * float(r.x1 - r.x0 - 3);
  return {x / float(kCoatW), glm::clamp(v, 0.02f, 0.98f)};
}
// Around a horizontal part: the top (angle pi/2) is the back, the bottom the belly.
float backToBelly(float a) { return 0.5f - 0.5f * std::sin(a); }
// Spreads a loft over a region: the position along the part picks the column, and the angle around
// it picks the row. An angle of pi/2 gives v = 0 (back), the sides give 0.5 and -pi/2 gives 1
// (belly).
LoftUv alongRegion(Region r) {
  return [r](float s, float a) { return at(r, s, backToBelly(a)); };
}
// Gives a whole mesh one point of the coat, in the region's middle column. The choice of v matters
// where the coat changes down the region: the biped's arms pass 0.3 in kLegs to land between body
// and leg colour.
LoftUv solid(Region r, float v = 0.5f) {
  return [r, v](float, float) { return at(r, 0.5f, v); };
}

glm::vec3 col(float r, float g, float b) { return {r, g, b}; }
glm::vec3 grey(float v) { return {v, v, v}; }

}  // namespace

// Built once, on the first call, so the returned reference stays good for the rest of the program.
// The kind strings are more than labels: animalCoat and buildAnimal compare them for the lion,
// boar, dog, wolf, elephant and rhinoceros, so renaming one also changes how that animal looks.
const std::vector<AnimalSpec>& animalSpecs() {
  static const std::vector<AnimalSpec> specs = [] {
    std::vector<AnimalSpec> s;
    // The reference handed back holds until the next push_back, which may move the whole vector.
    // The flags are therefore set through s.back() straight after their own add and before the
    // next one.
    auto add = [&](AnimalSpec a) -> AnimalSpec& {
      s.push_back(std::move(a));
      return s.back();
    };
    // kind, name, length, legLen, width, depth, neckLen, neckPitch, head, snout, snoutW, tail, ear,
    // legThick, tuck, foot; back, belly, legs, face, accent, eye, nose, mane
    add({"lion", "Lion", 1.8f, 0.7f, 0.6f, 0.65f, 0.35f, 30, {0.38f, 0.36f, 0.4f}, 0.16f, 0.7f, 0.8f, 0.09f, 0.2f, 0.5f,
         Foot::Paw, col(.70f, .50f, .25f), col(.90f, .80f, .60f), col(.74f, .55f, .29f), col(.80f, .62f, .33f),
         col(.90f, .85f, .72f), col(.30f, .22f, .05f), col(.30f, .16f, .12f), col(.42f, .24f, .10f)});
    s.back().mane_ = s.back().tuft = true;
    add({"deer", "Deer", 1.3f, 0.85f, 0.38f, 0.5f, 0.55f, 55, {0.17f, 0.2f, 0.3f}, 0.12f, 0.55f, 0.12f, 0.15f, 0.15f,
         0.6f, Foot::Hoof, col(.55f, .35f, .19f), col(.93f, .88f, .78f), col(.50f, .34f, .20f), col(.56f, .39f, .23f),
         col(.85f, .80f, .70f), grey(.03f), col(.08f, .07f, .06f), col(.40f, .26f, .15f)});
    s.back().spots = true;
    add({"dinosaur", "Dinosaur", 2.6f, 1.5f, 0.8f, 0.9f, 0.5f, 25, {0.5f, 0.55f, 0.9f}, 0.25f, 0.75f, 2.4f, 0.0f, 0.32f,
         0.2f, Foot::Claw, col(.22f, .40f, .18f), col(.80f, .76f, .46f), col(.26f, .44f, .20f), col(.30f, .50f, .24f),
         col(.96f, .94f, .88f), col(.90f, .70f, .05f), col(.20f, .12f, .08f), col(.14f, .26f, .12f)});
    s.back().biped = s.back().stripes = true;
    add({"wolf", "Wolf", 1.2f, 0.6f, 0.32f, 0.42f, 0.3f, 25, {0.2f, 0.22f, 0.26f}, 0.18f, 0.5f, 0.5f, 0.12f, 0.17f, 0.6f,
         Foot::Paw, col(.36f, .35f, .36f), col(.86f, .85f, .82f), col(.62f, .60f, .57f), col(.55f, .54f, .55f),
         col(.95f, .95f, .90f), col(.85f, .65f, .15f), grey(.04f), col(.30f, .29f, .30f)});
    s.back().bushyTail = true;
    add({"rhinoceros", "Rhinoceros", 3.0f, 0.75f, 1.2f, 1.2f, 0.3f, 5, {0.45f, 0.5f, 0.7f}, 0.28f, 0.75f, 0.4f, 0.12f,
         0.22f, 0.1f, Foot::Pad, grey(.42f), col(.55f, .54f, .52f), grey(.40f), grey(.45f), col(.62f, .58f, .52f),
         grey(.04f), grey(.30f), grey(.40f)});
    s.back().horns = true;
    add({"stag", "Stag", 1.7f, 1.0f, 0.48f, 0.62f, 0.6f, 55, {0.22f, 0.26f, 0.38f}, 0.14f, 0.55f, 0.15f, 0.15f, 0.15f,
         0.55f, Foot::Hoof, col(.50f, .29f, .15f), col(.80f, .70f, .55f), col(.42f, .26f, .15f), col(.48f, .30f, .17f),
         col(.80f, .72f, .56f), grey(.03f), col(.08f, .07f, .06f), col(.30f, .19f, .11f)});
    s.back().antlers = s.back().mane_ = true;
    add({"boar", "Boar", 1.4f, 0.45f, 0.5f, 0.65f, 0.15f, 5, {0.3f, 0.34f, 0.42f}, 0.24f, 0.55f, 0.25f, 0.1f, 0.2f, 0.1f,
         Foot::Hoof, col(.20f, .16f, .13f), col(.36f, .30f, .25f), col(.17f, .14f, .12f), col(.28f, .22f, .18f),
         col(.97f, .95f, .90f), grey(.03f), col(.42f, .30f, .28f), col(.11f, .09f, .08f)});
    s.back().tusks = s.back().hump = s.back().mane_ = true;
    add({"bear", "Bear", 2.0f, 0.65f, 0.9f, 0.9f, 0.3f, 15, {0.42f, 0.4f, 0.42f}, 0.2f, 0.55f, 0.12f, 0.1f, 0.26f, 0.1f,
         Foot::Paw, col(.28f, .18f, .10f), col(.38f, .26f, .16f), col(.22f, .14f, .08f), col(.38f, .25f, .15f),
         col(.85f, .80f, .70f), grey(.03f), col(.08f, .06f, .05f), col(.24f, .15f, .08f)});
    s.back().hump = true;
    add({"zebra", "Zebra", 1.9f, 0.9f, 0.55f, 0.7f, 0.6f, 45, {0.24f, 0.28f, 0.5f}, 0.18f, 0.6f, 0.45f, 0.15f, 0.17f,
         0.4f, Foot::Hoof, grey(.94f), grey(.96f), grey(.93f), grey(.93f), grey(.10f), grey(.03f), grey(.10f),
         grey(.08f)});
    s.back().stripes = s.back().mane_ = s.back().tuft = true;
    add({"hippopotamus", "Hippopotamus", 2.8f, 0.5f, 1.3f, 1.2f, 0.25f, 5, {0.65f, 0.55f, 0.75f}, 0.3f, 0.95f, 0.25f,
         0.08f, 0.28f, 0.0f, Foot::Pad, col(.45f, .38f, .42f), col(.82f, .60f, .60f), col(.44f, .37f, .42f),
         col(.50f, .42f, .47f), col(.95f, .93f, .88f), grey(.04f), col(.35f, .25f, .30f), col(.40f, .34f, .38f)});
    add({"elephant", "Elephant", 3.2f, 1.5f, 1.5f, 1.6f, 0.3f, 10, {0.9f, 0.9f, 0.8f}, 0.0f, 0.5f, 0.8f, 0.0f, 0.24f,
         0.1f, Foot::Pad, grey(.50f), col(.58f, .57f, .56f), grey(.52f), grey(.54f), col(.96f, .94f, .86f), grey(.04f),
         grey(.42f), grey(.30f)});
    // With snout and ear both 0 above, buildAnimal leaves out the two snout rings and the small
    // ears. The trunk and bigEars flags put the elephant's own parts in their place.
    s.back().trunk = s.back().bigEars = s.back().tusks = s.back().tuft = true;
    add({"pig", "Pig", 1.1f, 0.35f, 0.5f, 0.5f, 0.1f, 5, {0.3f, 0.3f, 0.3f}, 0.14f, 0.5f, 0.15f, 0.1f, 0.2f, 0.0f,
         Foot::Hoof, col(.90f, .63f, .63f), col(.97f, .78f, .78f), col(.88f, .60f, .60f), col(.94f, .67f, .67f),
         col(.98f, .85f, .85f), grey(.04f), col(.85f, .45f, .50f), col(.90f, .63f, .63f)});
    add({"fox", "Fox", 0.8f, 0.35f, 0.22f, 0.28f, 0.2f, 30, {0.15f, 0.15f, 0.18f}, 0.15f, 0.4f, 0.55f, 0.12f, 0.17f,
         0.5f, Foot::Paw, col(.82f, .38f, .11f), col(.96f, .94f, .90f), col(.12f, .08f, .06f), col(.88f, .45f, .14f),
         col(.96f, .94f, .90f), col(.20f, .12f, .04f), grey(.04f), col(.80f, .38f, .12f)});
    s.back().bushyTail = true;
    add({"dog", "Dog", 1.0f, 0.55f, 0.3f, 0.4f, 0.3f, 40, {0.19f, 0.2f, 0.24f}, 0.16f, 0.55f, 0.4f, 0.12f, 0.17f, 0.55f,
         Foot::Paw, col(.13f, .10f, .08f), col(.72f, .52f, .32f), col(.66f, .47f, .28f), col(.40f, .30f, .20f),
         col(.95f, .95f, .90f), col(.25f, .15f, .05f), grey(.03f), col(.13f, .10f, .08f)});
    return s;
  }();
  return specs;
}

// ---- the coat ---------------------------------------------------------------------------------

Image animalCoat(const AnimalSpec& s) {
  Image img(kCoatW, kCoatH);
  auto inR = [](Region r, int x) { return x >= r.x0 && x < r.x1; };
  for (int y = 0; y < kCoatH; ++y)
    for (int x = 0; x < kCoatW; ++x) {
      const float v = (float(y) + 0.5f) / float(kCoatH);
      auto sOf = [&](Region r) { return (float(x - r.x0) + 0.5f) / float(r.x1 - r.x0); };
      // Fine fur grain, and longer streaks along the hair.
      const float grain = 0.93f + 0.14f * hashFloat(x, y, 77u);
      // The integer division lets six rows share one value, which draws the noise out into streaks
      // along v. Only the mane region uses it.
      const float streak = 0.95f + 0.1f * hashFloat(x, y / 6, 91u);
      // Nothing of the belly colour down to v = 0.42, all of it from 0.82 on, with a smooth change
      // between.
      const float bellyMix = glm::smoothstep(0.42f, 0.82f, v);
      glm::vec3 c;
      if (inR(kTorso, x) || inR(kNeckHead, x)) {
        const bool torso = inR(kTorso, x);
        const float sAlong = sOf(torso ? kTorso : kNeckHead);
        const glm::vec3 top = torso ? s.back : glm::mix(s.back, s.face, 0.6f);
        // A darker line along the spine, then the flank, then the pale belly.
        c = glm::mix(top * 0.82f, top, glm::smoothstep(0.0f, 0.2f, v));
        c = glm::mix(c, s.belly, bellyMix);
        // Lays the leg colour over the lower flank, after the belly mix, and lets it give way
        // where the belly takes over. At v = 0.55 the first factor is already 1 and bellyMix is
        // about 0.25, so the leg colour weighs about 0.75; from v = 0.82 it is gone.
        if (s.kind == "dog" || s.kind == "wolf") c = glm::mix(c, s.legs, glm::smoothstep(0.3f, 0.55f, v) * (1 - bellyMix));
        if (s.stripes) {
          // Bands around the body, bending toward the rump; the dinosaur's only on its back.
          const float freq = torso ? 15.0f : 9.0f;
          // The middle term slants the torso bands: at the rump end (sAlong = 0) and v = 0.8 it
          // shifts them by two whole bands, at the chest end by none. The jitter depends on x / 8
          // alone, so eight columns move together and the edges turn ragged.
          const float phase = sAlong * freq + (torso ? (1 - sAlong) * 2.5f * v : 0.0f) + 0.15f * hashFloat(x / 8, 3, 5u);
          const float band = std::sin(2 * kPi * phase);
          // How far down the stripes reach: on a biped they fade between v = 0.25 and 0.45, on the
          // others between 0.82 and 0.95, which leaves the very bottom of the belly plain.
          const float keep = s.biped ? 1 - glm::smoothstep(0.25f, 0.45f, v) : 1 - glm::smoothstep(0.82f, 0.95f, v);
          // A threshold above 0 makes the dark bands narrower than the gaps: the sine exceeds 0.15
          // over about 45% of a cycle.
          if (band > 0.15f) c = glm::mix(c, s.mane, keep);
        }
        if (s.spots && torso && v > 0.12f && v < 0.5f) {
          // Pale spots in loose rows along the upper flank.
          const int cx = x / 14, cy = y / 14;
          // The hashes take the cell and not the pixel, so all pixels of a 14 by 14 cell agree on
          // one centre. Only the pixel's own cell is tested, so a spot must fit inside it: for a
          // hash between 0 and 1 the centre lies 4.2 to 9.8 pixels in, which leaves room for the
          // 3.2 radius.
          const float ox = 14.0f * (float(cx) + 0.3f + 0.4f * hashFloat(cx, cy, 13u));
          const float oy = 14.0f * (float(cy) + 0.3f + 0.4f * hashFloat(cx, cy, 17u));
          // Stretching the y distance by 1.4 flattens the spots: 6.4 pixels along the body and
          // about 4.6 down the flank.
          const float d = std::hypot(float(x) - ox, (float(y) - oy) * 1.4f);
          if (d < 3.2f && hashFloat(cx, cy, 23u) > 0.3f) c = glm::mix(c, s.belly, 0.75f);
        }
        if (s.kind == "boar") c *= 0.85f + 0.3f * hashFloat(x / 2, y / 9, 31u);  // bristles
        if (s.kind == "elephant" || s.kind == "rhinoceros")
          c *= 0.92f + 0.1f * std::sin(float(x) * 0.9f + 3.0f * hashFloat(x / 4, y / 4, 41u));  // folds
      } else if (inR(kLegs, x)) {
        // v runs down the leg: the body's colour at the top, the leg colour below.
        c = glm::mix(glm::mix(s.back, s.belly, 0.1f), s.legs, glm::smoothstep(0.1f, 0.55f, v));
        // Seven bands down the leg, laid on with a hard edge. A striped biped is left out, so the
        // dinosaur's legs stay plain.
        if (s.stripes && !s.biped && std::sin(v * 2 * kPi * 7.0f) > 0.1f) c = s.mane;
      } else if (inR(kMane, x)) {
        c = s.mane * streak;
      } else if (inR(kAccent, x)) {
        c = glm::mix(s.accent * 0.7f, s.accent, v);  // dark at the base, pale at the tip
      } else if (inR(kEye, x)) {
        c = s.eye;
      } else if (inR(kNose, x)) {
        c = s.nose;
      } else if (inR(kEarIn, x)) {
        c = glm::mix(s.face, s.belly, 0.6f);
      } else {
        // What remains is kHoof, which pads and claws are mapped to as well; feet that are not
        // hooves get a darker nose colour. Paws take their colour from kLegs instead.
        c = s.foot == Foot::Hoof ? grey(0.09f) : s.nose * 0.8f;
      }
      // The clamp comes after the grain because bristles and grain multiply the colour and can
      // lift a pale coat above 1.
      img.set(x, y, glm::vec4(glm::clamp(c * grain, 0.0f, 1.0f), 1));
    }
  return img;
}

// ---- the body ---------------------------------------------------------------------------------

glm::vec2 legAngles(const Leg& leg, glm::vec2 t) {
  // Solves a two-bone leg by the law of cosines. t is the foot's target seen from the hip, x
  // forward and y up; the result is the hip turn and the knee turn in degrees, ready for the euler
  // x of the upper and lower nodes.
  const float l1 = leg.l1, l2 = leg.l2;
  // Keeps the target within what the two bones can span. Without it a target too near or too far
  // would have no triangle, and a distance of 0 would divide by zero below. An unreachable target
  // keeps its direction, and the foot stops short of it or beyond it.
  const float d = glm::clamp(glm::length(t), std::fabs(l1 - l2) + 1e-3f, (l1 + l2) * 0.9995f);
  const float theta = std::atan2(t.x, -t.y);  // forward of straight down
  const float a = std::acos(glm::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f));
  // The same triangle fits with the knee on either side of the line from hip to foot. Front legs
  // take the forward side and hind legs the backward one.
  const float up = leg.front ? theta + a : theta - a;
  const glm::vec2 knee = l1 * glm::vec2(std::sin(up), -std::cos(up));
  const glm::vec2 foot = glm::vec2(std::sin(theta), -std::cos(theta)) * d;
  // Measured from the knee to the clamped foot, not to t, so the shin keeps its length. This is an
  // angle from straight down; the upper bone's angle is subtracted on return because the shin node
  // hangs under the upper one and inherits its turn.
  const float low = std::atan2(foot.x - knee.x, -(foot.y - knee.y));
  // A positive turn about X swings a hanging bone backward.
  return glm::degrees(glm::vec2(-up, -(low - up)));
}

namespace {

// Working state for one buildAnimal call. It holds references to the model and the spec, so it
// must not outlive either.
struct Builder {
  Model& m;
  const AnimalSpec& s;
  int coat, eyes, organ;
  int seg = 18;  // vertices around a body ring

  // Makes a node a hit zone. The layer set here is also what keeps the closing pass of buildAnimal
  // from treating the node as a plain body part.
  void zone(int node, const std::string& tag, Collider c) {
    Node& n = m.nodes[size_t(node)];
    n.tag = tag;
    n.layer = C::kHitZoneLayer;
    n.collider = c;
  }
  // Adds an organ's visible shape as an inactive child node on the marker layer. It moves with the
  // organ but stays undrawn until something activates it.
  void marker(int organNode, const std::string& name, MeshData md) {
    const int n = m.addNode(organNode, name);
    m.nodes[size_t(n)].active = false;
    m.nodes[size_t(n)].layer = C::kMarkerLayer;
    m.setMesh(n, md.paint({0.5f, 0.5f}).flat(), organ);
  }
};

Ring R(glm::vec3 c, float rx, float ry) { return {c, rx, ry}; }

MeshData torsoMesh(const Builder& b) {
  const AnimalSpec& s = b.s;
  const float hl = s.length * 0.5f, hw = s.width * 0.5f, hd = s.depth * 0.5f;
  const float hump = s.hump ? 1.0f : 0.0f;
  // Six key rings from the rump to the chest. Their z runs from -0.9 to 0.85 of the half length,
  // which for the lion (half length 0.9) is -0.81 to 0.765.
  const float ks[] = {0.0f, 0.15f, 0.45f, 0.7f, 0.88f, 1.0f};
  const float rx[] = {0.55f, 0.92f, 0.82f, 1.0f, 0.9f, 0.6f};
  // The tuck thins the waist ring here and raises its centre in cy by a smaller amount, so the
  // belly line lifts while the back hardly moves. In half depths, a tuck of 0.5 takes the ring's
  // underside from -0.74 to -0.56 and its top only from 0.90 to 0.86. The hump works the other way
  // round on the fifth ring: its top goes from 1.0 to 1.22 and its underside stays near -0.9.
  const float ry[] = {0.55f, 0.88f, 0.82f - 0.22f * s.tuck, 1.0f, 0.95f + 0.1f * hump, 0.6f};
  const float cy[] = {0.1f, 0.06f, 0.08f + 0.14f * s.tuck, 0.0f, 0.05f + 0.12f * hump, 0.12f};
  std::vector<Ring> keys;
  for (int i = 0; i < 6; ++i) keys.push_back(R({0, cy[i] * hd, -hl * 0.9f + ks[i] * hl * 1.75f}, rx[i] * hw, ry[i] * hd));
  return makeLoft(smoothRings(keys, 16), b.seg, {0, 1, 0}, alongRegion(kTorso), 3);
}

// A tapering tube along a list of points, all radii scaled from the first.
MeshData tube(const std::vector<glm::vec3>& pts, const std::vector<glm::vec2>& radii, int rings, int seg, glm::vec3 up,
              const LoftUv& uv, int caps = 2) {
  // radii must have an entry for every point; a shorter list would be read past its end.
  std::vector<Ring> k;
  for (size_t i = 0; i < pts.size(); ++i) k.push_back(R(pts[i], radii[i].x, radii[i].y));
  // Smooths only when more rings are asked for than points were given. The hoof passes two points
  // and two rings and so keeps its straight, hard shape.
  return makeLoft(rings > int(k.size()) ? smoothRings(k, rings) : k, seg, up, uv, caps);
}

}  // namespace

// Adds one animal to m as a new root and returns its node indices. The closing pass goes over all
// nodes in m, so nodes that were there before with layer 0 would be moved to the animal layer too.
Rig buildAnimal(Model& m, const AnimalSpec& s, int coatMat, int eyeMat, int organMat) {
  Builder b{m, s, coatMat, eyeMat, organMat};
  Rig r{};
  r.root = m.addNode(-1, s.name);
  m.nodes[size_t(r.root)].tag = std::string(C::kAnimalTag);
  m.nodes[size_t(r.root)].layer = C::kAnimalLayer;
  const float hl = s.length * 0.5f, hw = s.width * 0.5f, hd = s.depth * 0.5f;
  // Height of the torso's centre above the root's origin, which is the ground the feet stand on.
  // For the lion it is 0.7 + 0.8 * 0.325 = 0.96.
  r.hipY = s.legLen + hd * 0.8f;

  r.torso = m.addNode(r.root, "Torso", {0, r.hipY, 0});
  m.setMesh(r.torso, torsoMesh(b), coatMat);

  // ---- legs: the upper bone at the joint, the lower at the knee, a foot node at the sole.
  const float T = s.legThick * s.width;
  const float attachY = -hd * 0.3f;
  r.restHeight = r.hipY + attachY;
  // The bones together are about 5% longer than the standing height, so a leg at rest has a bent
  // knee and some length to spare for a stride. The lion stands on 0.8625 with a reach of about
  // 0.908.
  const float reach = r.restHeight / 0.95f;
  // Builds one leg under the torso, hip given in torso space. front decides which way the knee
  // bends and, except on pad-footed kinds, how deep the thigh is.
  auto leg = [&](const std::string& side, glm::vec3 hip, bool front, float thick) {
    Leg L;
    L.hip = hip;
    L.front = front;
    L.l1 = reach * 0.47f;
    L.l2 = reach * 0.53f;
    L.upper = m.addNode(r.torso, "Leg" + side, hip);
    const float thigh = s.foot == Foot::Pad ? 1.1f : front ? 1.25f : 1.6f;
    // Starts 0.45 of the bone's length above the hip, inside the body, so that a swinging leg does
    // not open a gap at the joint.
    MeshData up = tube({{0, 0.45f * L.l1, 0}, {0, 0.1f * L.l1, 0}, {0, -0.5f * L.l1, 0}, {0, -L.l1, 0}},
                       {{thick * 0.9f, thick * thigh}, {thick, thick * thigh}, {thick * 0.7f, thick * 0.95f},
                        {thick * 0.42f, thick * 0.52f}},
                       8, 10, {0, 0, 1}, [](float t, float a) { return at(kLegs, 0.5f + 0.5f * std::cos(a), t * 0.45f); });
    m.setMesh(L.upper, up, coatMat);
    L.lower = m.addNode(L.upper, "Shin" + side, {0, -L.l1, 0});
    const float sole = -L.l2;
    const float lowT = s.foot == Foot::Pad ? thick * 0.75f : thick * 0.34f;
    // Reaches a little above the knee to overlap the thigh. Its v carries on from 0.45, where the
    // thigh's ends, to 0.95, so the coat's change to the leg colour crosses the knee without a
    // step.
    MeshData low = tube({{0, 0.08f * L.l2, 0}, {0, -0.35f * L.l2, 0}, {0, -0.8f * L.l2, 0}, {0, sole + 0.12f * L.l2, 0}},
                        {{thick * 0.45f, thick * 0.5f}, {lowT, lowT * 1.15f}, {lowT * 0.9f, lowT}, {lowT, lowT * 1.1f}},
                        8, 8, {0, 0, 1}, [](float t, float a) { return at(kLegs, 0.5f + 0.5f * std::cos(a), 0.45f + t * 0.5f); });
    // The foot: creased hooves and pads, soft paws, clawed toes.
    MeshData foot;
    if (s.foot == Foot::Hoof) {
      const float h = 0.14f * L.l2, w = lowT * 1.15f;
      foot = tube({{0, sole + h, 0}, {0, sole, w * 0.35f}}, {{w, w * 1.1f}, {w * 1.15f, w * 1.5f}}, 2, 6, {0, 0, 1},
                  solid(kHoof), 0)
                 .flat();
    } else if (s.foot == Foot::Pad) {
      const float w = lowT * 1.15f;
      foot = makeCylinder(w, w * 0.95f, 0.12f * L.l2, 12);
      foot.transform(trs({0, sole, 0})).paint(at(kHoof, 0.5f, 0.5f));
      foot = foot.flat();
    } else if (s.foot == Foot::Paw) {
      // The ellipsoid is raised by its own half height, which rests its underside on the sole, and
      // moved forward so that the toes stick out ahead of the shin.
      const float w = lowT * 1.35f;
      foot = makeEllipsoid({w, w * 0.6f, w * 1.5f}, 5, 10);
      foot.transform(trs({0, sole + w * 0.6f, w * 0.6f})).paint(at(kLegs, 0.5f, 0.97f));
    } else {
      const float w = lowT * 0.8f;
      // Three toes from one ankle point: the outer two spread to 1.6 w on either side while all
      // three reach 4 w forward and taper to claws.
      for (int toe = -1; toe <= 1; ++toe) {
        MeshData t = tube({{0, sole + w, 0}, {float(toe) * w * 1.2f, sole + w * 0.4f, w * 2.5f}, {float(toe) * w * 1.6f, sole, w * 4.0f}},
                          {{w, w}, {w * 0.7f, w * 0.6f}, {w * 0.15f, w * 0.15f}}, 3, 6, {0, 1, 0}, solid(kHoof), 1);
        foot.append(t.flat());
      }
    }
    low.append(foot);
    m.setMesh(L.lower, low, coatMat);
    // Carries no mesh, as the foot's shape is part of the shin. The node marks the sole, from
    // which the foot's place can be read in any pose.
    L.foot = m.addNode(L.lower, "Foot" + side, {0, sole, 0});
    r.legs.push_back(L);
  };
  if (s.biped) {
    // Both biped legs pass front = true, which bends the knees forward. The legs list therefore
    // holds two entries here (L, R) and four otherwise (FL, FR, BL, BR).
    leg("L", {-hw * 0.62f, attachY, -hl * 0.15f}, true, T * 1.3f);
    leg("R", {hw * 0.62f, attachY, -hl * 0.15f}, true, T * 1.3f);
    for (int side = -1; side <= 1; side += 2) {
      const int a = m.addNode(r.torso, side < 0 ? "ArmL" : "ArmR", {float(side) * hw * 0.7f, -hd * 0.15f, hl * 0.72f}, {40, 0, 0});
      MeshData arm = tube({{0, 0.05f, 0}, {0, -0.25f * s.legLen, 0.05f}, {0, -0.4f * s.legLen, 0.12f}},
                          {{T * 0.35f, T * 0.4f}, {T * 0.25f, T * 0.25f}, {T * 0.1f, T * 0.1f}}, 5, 8, {0, 0, 1},
                          solid(kLegs, 0.3f), 1);
      m.setMesh(a, arm, coatMat);
      r.arms.push_back(a);
    }
  } else {
    leg("FL", {-hw * 0.5f, attachY, hl * 0.6f}, true, T);
    leg("FR", {hw * 0.5f, attachY, hl * 0.6f}, true, T);
    leg("BL", {-hw * 0.5f, attachY, -hl * 0.62f}, false, T * 1.05f);
    leg("BR", {hw * 0.5f, attachY, -hl * 0.62f}, false, T * 1.05f);
  }
  for (Leg& L : r.legs) {
    // Aims the foot straight down at the ground below the hip. With bones of 0.47 and 0.53 of the
    // reach and a distance of 0.95, a front leg gets about -19.4 degrees at the hip and 36.5 at
    // the knee; a hind leg gets the same with opposite signs.
    const glm::vec2 a = legAngles(L, {0, -r.restHeight});
    m.nodes[size_t(L.upper)].euler = {a.x, 0, 0};
    m.nodes[size_t(L.lower)].euler = {a.y, 0, 0};
  }

  // ---- neck and head
  const float neckR = std::max(hw * 0.55f, s.head.x * 0.42f);
  // The neck is modelled along +Z, and a negative turn about X raises that axis, hence the minus
  // sign.
  r.neck = m.addNode(r.torso, "Neck", {0, hd * 0.42f, hl * 0.72f}, {-s.neckPitch, 0, 0});
  {
    const float L = s.neckLen;
    // Begins behind the joint, inside the chest, and ends past the neck's length, inside the
    // skull, so both joins stay covered when neck or head turns.
    MeshData neck = tube({{0, 0, -neckR * 0.8f}, {0, 0, L * 0.35f}, {0, 0, L * 0.75f}, {0, -0.02f, L + s.head.z * 0.1f}},
                         {{neckR * 1.15f, neckR * 1.35f}, {neckR * 0.9f, neckR * 1.15f}, {neckR * 0.75f, neckR * 0.95f},
                          {s.head.x * 0.42f, s.head.y * 0.42f}},
                         10, 14, {0, 1, 0}, alongRegion(kNeckHead));
    m.setMesh(r.neck, neck, coatMat);
    if (s.mane_) {
      const int mane = m.addNode(r.neck, "Mane");
      MeshData mm;
      if (s.kind == "lion") {
        // A ruff around the neck and the back of the head.
        mm = tube({{0, 0, -neckR * 0.5f}, {0, neckR * 0.2f, L * 0.4f}, {0, 0.1f * neckR, L + 0.05f}, {0, 0, L + s.head.z * 0.3f}},
                  {{neckR * 1.5f, neckR * 1.6f}, {neckR * 2.0f, neckR * 2.1f}, {neckR * 2.0f, neckR * 2.0f}, {neckR * 1.2f, neckR * 1.2f}},
                  8, 16, {0, 1, 0}, solid(kMane));
      } else {
        // A crest along the top of the neck.
        const float h = s.kind == "boar" ? neckR * 0.55f : neckR * 0.45f;
        mm = tube({{0, neckR * 0.9f, -neckR * 0.9f}, {0, neckR * 1.0f, L * 0.5f}, {0, neckR * 0.75f, L * 0.95f}},
                  {{neckR * 0.14f, h}, {neckR * 0.14f, h}, {neckR * 0.1f, h * 0.6f}}, 6, 8, {0, 1, 0}, solid(kMane));
      }
      m.setMesh(mane, mm, coatMat);
    }
  }
  // Takes the neck's pitch back out and adds 15 degrees, so the head ends up 15 degrees nose down
  // however steep the neck is. For the deer that is -55 + 70 = 15.
  r.head = m.addNode(r.neck, "Head", {0, 0, s.neckLen}, {s.neckPitch + 15, 0, 0});
  const glm::vec3 hs = s.head;
  const float hx = hs.x * 0.5f, hy = hs.y * 0.5f, hz = hs.z;
  {
    const float sw = s.snoutW;
    std::vector<glm::vec3> pts = {{0, 0.1f * hy, -0.5f * hz}, {0, 0.1f * hy, -0.3f * hz}, {0, 0.05f * hy, 0.05f * hz},
                                  {0, -0.05f * hy, 0.4f * hz}};
    std::vector<glm::vec2> rad = {{0.55f * hx, 0.6f * hy}, {0.95f * hx, 0.95f * hy}, {1.0f * hx, 0.9f * hy}, {0.75f * hx, 0.7f * hy}};
    if (s.snout > 0) {
      pts.push_back({0, -0.2f * hy, 0.4f * hz + 0.55f * s.snout});
      pts.push_back({0, -0.25f * hy, 0.4f * hz + s.snout});
      // snoutW sets the width of the muzzle relative to the skull: the hippopotamus (0.95) gets
      // 0.72 of the half width here and the fox (0.4) gets 0.39.
      rad.push_back({(0.6f * sw + 0.15f) * hx, (0.55f * sw + 0.1f) * hy});
      rad.push_back({(0.5f * sw + 0.1f) * hx, (0.45f * sw + 0.08f) * hy});
    }
    const bool snout = s.snout > 0;
    MeshData head = tube(pts, rad, 12, 16, {0, 1, 0}, [snout](float t, float a) {
      // The last 7% of a snout takes the nose colour; a head without one keeps its coat to the
      // end. The rest uses the last quarter of the neck and head region.
      return snout && t > 0.93f ? at(kNose, 0.5f, 0.5f) : at(kNeckHead, 0.75f + 0.25f * t, backToBelly(a));
    });
    m.setMesh(r.head, head, coatMat);
    // Eyes: glossy, on the sides of the skull, so they catch the sun.
    const int eyesNode = m.addNode(r.head, "Eyes");
    MeshData e;
    // The floor keeps eyes visible on small heads. The fox, with the narrowest head, sits just
    // above it at 0.075 * 0.17 = 0.0128.
    const float er = std::max(0.012f, hx * 0.17f);
    for (int side = -1; side <= 1; side += 2) {
      MeshData one = makeEllipsoid(glm::vec3(er), 4, 8);
      one.transform(trs({float(side) * hx * 0.84f, hy * 0.3f, 0.12f * hz})).paint(at(kEye, 0.5f, 0.5f));
      e.append(one);
    }
    m.setMesh(eyesNode, e, eyeMat);
  }
  if (s.ear > 0 || s.bigEars) {
    const int ears = m.addNode(r.head, "Ears");
    MeshData e;
    for (int side = -1; side <= 1; side += 2) {
      const float sd = float(side);
      if (s.bigEars) {
        // Broad flat ears hanging against the sides of the head.
        const glm::vec3 o{sd * hx * 0.85f, hy * 0.55f, -0.2f * hz};
        e.append(tube({o + glm::vec3(0, hs.y * 0.15f, 0), o + glm::vec3(sd * 0.14f, -hs.y * 0.45f, -0.25f * hz),
                       o + glm::vec3(sd * 0.2f, -hs.y * 1.1f, -0.2f * hz)},
                      {{0.05f, hs.z * 0.55f}, {0.07f, hs.z * 0.85f}, {0.04f, hs.z * 0.4f}}, 6, 12, {0, 0, 1}, solid(kNeckHead, 0.35f)));
      } else {
        const glm::vec3 o{sd * hx * 0.55f, hy * 0.75f, -0.22f * hz};
        // Outward, up and slightly back, mirrored by sd. The vector is normalised so that s.ear is
        // the ear's true length.
        const glm::vec3 dir = glm::normalize(glm::vec3(sd * 0.45f, 1.0f, -0.35f));
        e.append(tube({o, o + dir * (s.ear * 0.35f), o + dir * (s.ear * 0.75f), o + dir * s.ear},
                      {{s.ear * 0.28f, s.ear * 0.1f}, {s.ear * 0.34f, s.ear * 0.1f}, {s.ear * 0.22f, s.ear * 0.07f}, {0.01f, 0.005f}},
                      6, 8, {0, 0, 1}, [](float t, float) { return at(kEarIn, 0.5f, t); }, 1));
      }
    }
    m.setMesh(ears, e, coatMat);
  }
  if (s.horns) {
    const int n = m.addNode(r.head, "Horns");
    const glm::vec3 nose{0, -0.1f * hy, 0.4f * hz + s.snout * 0.8f};
    MeshData h = tube({nose, nose + glm::vec3(0, hs.y * 0.45f, 0.05f), nose + glm::vec3(0, hs.y * 0.9f, -0.12f)},
                      {{hx * 0.32f, hx * 0.4f}, {hx * 0.18f, hx * 0.2f}, {0.01f, 0.01f}}, 5, 8, {0, 0, 1},
                      [](float t, float) { return at(kAccent, 0.5f, t); }, 1);
    const glm::vec3 second{0, 0.2f * hy, 0.4f * hz + s.snout * 0.2f};
    h.append(tube({second, second + glm::vec3(0, hs.y * 0.4f, -0.05f)}, {{hx * 0.2f, hx * 0.24f}, {0.01f, 0.01f}}, 3, 8,
                  {0, 0, 1}, [](float t, float) { return at(kAccent, 0.5f, t); }, 1));
    m.setMesh(n, h.flat(), coatMat);
  }
  if (s.antlers) {
    const int n = m.addNode(r.head, "Antlers");
    MeshData a;
    auto accent = [](float t, float) { return at(kAccent, 0.5f, t); };
    for (int side = -1; side <= 1; side += 2) {
      const float sd = float(side);
      const glm::vec3 base{sd * hx * 0.45f, hy * 0.85f, -0.15f * hz};
      // These offsets are fixed lengths and do not scale with the head: the beam rises 0.78 above
      // its base whatever the animal's size.
      const glm::vec3 p1 = base + glm::vec3(sd * 0.12f, 0.22f, -0.1f), p2 = base + glm::vec3(sd * 0.25f, 0.5f, -0.05f),
                      p3 = base + glm::vec3(sd * 0.22f, 0.78f, 0.08f);
      a.append(tube({base, p1, p2, p3}, {{0.028f, 0.028f}, {0.024f, 0.024f}, {0.018f, 0.018f}, {0.006f, 0.006f}}, 8, 6,
                    {0, 0, 1}, accent, 1));
      // Tines forward off the beam.
      for (const glm::vec3& from : {base + glm::vec3(sd * 0.04f, 0.08f, -0.03f), p1, p2}) {
        // The tines start just above the base and at p1 and p2, while the beam's tip at p3 bears
        // none.
        const glm::vec3 to = from + glm::vec3(sd * 0.03f, 0.14f, 0.2f);
        a.append(tube({from, glm::mix(from, to, 0.5f) + glm::vec3(0, 0.03f, 0), to}, {{0.016f, 0.016f}, {0.012f, 0.012f}, {0.004f, 0.004f}},
                      3, 5, {0, 1, 0}, accent, 1));
      }
    }
    m.setMesh(n, a, coatMat);
  }
  if (s.tusks) {
    const int n = m.addNode(r.head, "Tusks");
    MeshData t;
    const bool big = s.kind == "elephant";
    for (int side = -1; side <= 1; side += 2) {
      const float sd = float(side);
      const glm::vec3 o = big ? glm::vec3(sd * hx * 0.35f, -hy * 0.55f, 0.3f * hz)
                              : glm::vec3(sd * hx * 0.3f, -hy * 0.3f, 0.4f * hz + s.snout * 0.75f);
      // Length of the tusk, to which the whole curve below is scaled. The elephant's sweeps
      // forward and ends near the height of its root; the boar's curls up to 0.35 of its length
      // above it. Both use the paler half of the accent ramp.
      const float L = big ? 0.9f : 0.12f;
      t.append(tube({o, o + glm::vec3(sd * 0.1f * L, -0.45f * L, 0.45f * L), o + glm::vec3(sd * 0.2f * L, -0.35f * L, 0.9f * L),
                     o + glm::vec3(sd * 0.25f * L, big ? 0.05f * L : 0.35f * L, 1.1f * L)},
                    {{L * 0.09f + 0.01f, L * 0.09f + 0.01f}, {L * 0.08f, L * 0.08f}, {L * 0.055f, L * 0.055f}, {0.005f, 0.005f}}, 8, 8,
                    {0, 1, 0}, [](float s2, float) { return at(kAccent, 0.5f, 0.5f + 0.5f * s2); }, 1));
    }
    m.setMesh(n, t, coatMat);
  }
  if (s.trunk) {
    r.trunk = m.addNode(r.head, "Trunk", {0, -0.15f * hy, 0.42f * hz});
    MeshData t = tube({{0, 0.05f, -0.1f}, {0, -0.35f, 0.28f}, {0, -0.9f, 0.36f}, {0, -1.45f, 0.3f}, {0, -1.75f, 0.4f}},
                      {{hx * 0.38f, hx * 0.42f}, {hx * 0.26f, hx * 0.28f}, {hx * 0.18f, hx * 0.19f}, {hx * 0.13f, hx * 0.13f},
                       {hx * 0.11f, hx * 0.11f}},
                      14, 12, {0, 0, 1}, [](float t2, float a) { return at(kNeckHead, 0.9f, 0.3f + 0.4f * std::fabs(std::cos(a)) + 0 * t2); });
    m.setMesh(r.trunk, t, coatMat);
  }

  // ---- tail: it hangs back and down from the rump (the dinosaur's balances the body)
  r.tail = m.addNode(r.torso, "Tail", {0, hd * 0.35f, -hl * 0.88f}, {s.biped ? 8.0f : 55.0f, 180, 0});
  {
    // Like the neck, the tail is modelled along +Z; the node's half turn about Y points it behind
    // the animal.
    const float L = std::max(0.1f, s.tail);
    const float r0 = s.biped ? hw * 0.6f : std::max(0.025f, hw * 0.1f);
    std::vector<glm::vec2> rad;
    // Thickest about two thirds of the way along, unlike the plain tail, which thins steadily from
    // the root.
    if (s.bushyTail) rad = {{r0 * 1.4f, r0 * 1.4f}, {hw * 0.45f, hw * 0.45f}, {hw * 0.5f, hw * 0.5f}, {hw * 0.2f, hw * 0.2f}};
    else rad = {{r0, r0}, {r0 * 0.7f, r0 * 0.7f}, {r0 * 0.45f, r0 * 0.45f}, {r0 * 0.2f, r0 * 0.2f}};
    const bool bushy = s.bushyTail;
    MeshData tail = tube({{0, 0, -r0}, {0, -0.03f * L, L * 0.35f}, {0, -0.1f * L, L * 0.7f}, {0, -0.16f * L, L}}, rad, 10, 10,
                         {0, 1, 0}, [bushy](float t, float a) {
                           return bushy && t > 0.82f ? at(kAccent, 0.5f, 0.9f) : at(kNeckHead, 0.2f, backToBelly(a) * 0.6f);
                         });
    if (s.tuft) {
      // Centred on the tube's last point, (0, -0.16 L, L), so a change to the tail's curve must be
      // made here as well.
      MeshData tuft = makeEllipsoid({r0 * 2.2f, r0 * 2.2f, L * 0.1f + r0}, 4, 8);
      tuft.transform(trs({0, -0.16f * L, L})).paint(at(kMane, 0.5f, 0.5f));
      tail.append(tuft);
    }
    m.setMesh(r.tail, tail, coatMat);
  }

  // ---- hit zones and organs, placed from the skeleton
  const float headR = std::max({hs.x, hs.y, hs.z * 0.8f + s.snout * 0.5f}) * 0.55f;
  // The sphere hangs on the head node and so follows its movements. It is moved forward with the
  // snout length, as is its radius, so that long muzzles are partly covered.
  const int hzNode = m.addNode(r.head, std::string(C::kHeadZone));
  b.zone(hzNode, "Head", Collider::sphere({0, 0, 0.1f * hz + 0.3f * s.snout}, headR));
  // The brain sits in the cranium, behind and above the eyes.
  const float brainR = std::max(0.045f, 0.7f * std::min(hx, hy));
  const int brain = m.addNode(r.head, std::string(C::kOrganBrain), {0, 0.15f * hy, -0.12f * hz});
  b.zone(brain, "Brain", Collider::sphere({0, 0, 0}, brainR));
  // The heart low in the chest just behind the front legs, the lungs above and around it.
  const float frontZ = s.biped ? hl * 0.55f : hl * 0.6f;
  // The floor matters for the fox: 0.2 * 0.22 would be 0.044, so its heart is kept at 0.06. The
  // lion's comes out at 0.12.
  const float heartR = std::max(0.06f, std::min(s.width, s.depth) * 0.2f);
  const int heart = m.addNode(r.torso, std::string(C::kOrganHeart), {0, -hd * 0.42f, frontZ - hl * 0.14f});
  b.zone(heart, "Heart", Collider::sphere({0, 0, 0}, heartR));
  const glm::vec3 lungSize{s.width * 0.6f, s.depth * 0.42f, s.length * 0.28f};
  const int lungs = m.addNode(r.torso, std::string(C::kOrganLungs), {0, hd * 0.14f, frontZ - hl * 0.22f});
  b.zone(lungs, "Lungs", Collider::box({0, 0, 0}, lungSize));
  const int bz = m.addNode(r.torso, std::string(C::kBodyZone));
  // This box surrounds the heart and the lungs, so a ray from outside that meets either of them
  // crosses the body zone as well.
  b.zone(bz, "Body", Collider::box({0, 0.02f * hd, 0}, {s.width * 0.9f, s.depth * 0.88f, s.length * 0.95f}));

  // Organ markers: first child of each organ, hidden until the thermal view.
  b.marker(brain, "BrainMarker", makeEllipsoid(glm::vec3(brainR * 0.9f, brainR * 0.7f, brainR), 4, 7));
  b.marker(heart, "HeartMarker", makeEllipsoid(glm::vec3(heartR * 0.8f, heartR, heartR * 0.8f), 4, 7));
  MeshData lobes = makeEllipsoid({lungSize.x * 0.23f, lungSize.y * 0.48f, lungSize.z * 0.45f}, 4, 7);
  // Copied before the first lobe is moved; copying it afterwards would add the two shifts
  // together. The lobes span 0.03 to 0.49 of the lungs' width on either side, which keeps them
  // inside the zone's box with a narrow gap between them.
  MeshData lobe2 = lobes;
  lobes.transform(trs({-lungSize.x * 0.26f, 0, 0}));
  lobe2.transform(trs({lungSize.x * 0.26f, 0, 0}));
  lobes.append(lobe2);
  b.marker(lungs, "LungMarker", lobes);

  // Has to come last: zones and markers have set their own layers by now, and whatever is still at
  // 0 is plain body. A new body part added above needs no layer of its own.
  for (auto& n : m.nodes)
    if (n.layer == 0) n.layer = C::kAnimalLayer;
  return r;
}

}  // namespace contentgen
