#include "animal_clips.h"

#include <array>
#include <cmath>

#include "contracts.h"

namespace contentgen {

namespace {

namespace C = contract;
using P = Channel::Path;
constexpr float kTau = 6.2831853f;

struct Gait {
  const char* name;
  float speed;                 // m/s over the ground
  float duty;                  // share of the cycle a foot is planted
  std::array<float, 4> phase;  // when each leg (FL, FR, BL, BR; biped L, R) sets down, 0..1
  float sweep;                 // stance length, to the leg's reach
  float lift;                  // swing height, to the leg's reach
  float bob;                   // body rise, to the leg's reach
  int beats;                   // body bobs per cycle
};

// Keys of one loop of a gait: feet planted on the ground move back at exactly the gait's
// speed, swinging feet arc forward; the last key equals the first, so it loops without a seam.
Clip gaitClip(const Model& m, const AnimalSpec& s, const Rig& r, const Gait& g) {
  constexpr int kKeys = 32;
  const float reach = r.legs[0].l1 + r.legs[0].l2;
  const float stride = g.sweep * reach;
  const float period = stride / (g.speed * g.duty);
  Clip c{g.name, {}};
  const glm::vec3 tp = m.nodes[size_t(r.torso)].position;
  const glm::vec3 ne = m.nodes[size_t(r.neck)].euler, tle = m.nodes[size_t(r.tail)].euler;
  Channel torso{r.torso, P::Translation, {}, {}};
  Channel neck{r.neck, P::Rotation, {}, {}};
  Channel tail{r.tail, P::Rotation, {}, {}};
  std::vector<Channel> upper, lower;
  for (const Leg& L : r.legs) {
    upper.push_back({L.upper, P::Rotation, {}, {}});
    lower.push_back({L.lower, P::Rotation, {}, {}});
  }
  for (int k = 0; k <= kKeys; ++k) {
    const float p = float(k % kKeys) / float(kKeys), t = period * float(k) / float(kKeys);
    const float bob = g.bob * reach * std::cos(kTau * float(g.beats) * p);
    torso.times.push_back(t);
    torso.values.push_back(tp + glm::vec3(0, bob, 0));
    neck.times.push_back(t);
    neck.values.push_back(ne + glm::vec3(3.0f * std::sin(kTau * float(g.beats) * p), 0, 0));
    tail.times.push_back(t);
    tail.values.push_back(tle + glm::vec3(0, 10.0f * std::sin(kTau * p), 0));
    for (size_t i = 0; i < r.legs.size(); ++i) {
      const Leg& L = r.legs[i];
      const float q = std::fmod(p - g.phase[i] + 2.0f, 1.0f);
      float z, y = 0;
      if (q < g.duty) {
        z = stride * (0.5f - q / g.duty);
      } else {
        // A Hermite arc whose ends move back with the stance, so the foot leaves and meets the
        // ground without a jerk over it.
        const float w = (q - g.duty) / (1 - g.duty), w2 = w * w, w3 = w2 * w;
        const float tangent = -stride * (1 - g.duty) / g.duty;
        z = (2 * w3 - 3 * w2 + 1) * (-0.5f * stride) + (w3 - 2 * w2 + w) * tangent + (-2 * w3 + 3 * w2) * (0.5f * stride) +
            (w3 - w2) * tangent;
        y = g.lift * reach * std::sin(3.14159265f * w);
      }
      const glm::vec2 a = legAngles(L, {z, y - (r.restHeight + bob)});
      upper[i].times.push_back(t);
      upper[i].values.push_back({a.x, 0, 0});
      lower[i].times.push_back(t);
      lower[i].values.push_back({a.y, 0, 0});
    }
  }
  c.channels = {torso, neck, tail};
  c.channels.insert(c.channels.end(), upper.begin(), upper.end());
  c.channels.insert(c.channels.end(), lower.begin(), lower.end());
  for (int a : r.arms)
    c.channels.push_back({a, P::Rotation, {0, period * 0.5f, period}, {{40, 0, 0}, {55, 0, 0}, {40, 0, 0}}});
  (void)s;
  return c;
}

// Loops sampled at n+1 keys over `period` seconds.
template <class F>
Channel loop(int node, Channel::Path path, float period, int n, F f) {
  Channel c{node, path, {}, {}};
  for (int i = 0; i <= n; ++i) {
    c.times.push_back(period * float(i) / float(n));
    c.values.push_back(f(kTau * float(i % n) / float(n)));
  }
  return c;
}

// A standing clip that holds the legs at rest and moves neck, head and tail.
Clip standing(const Model& m, const Rig& r, const char* name, float period, glm::vec3 neckAdd, glm::vec3 headAdd,
              float sway) {
  Clip c{name, {}};
  const glm::vec3 ne = m.nodes[size_t(r.neck)].euler + neckAdd, he = m.nodes[size_t(r.head)].euler + headAdd;
  const glm::vec3 tle = m.nodes[size_t(r.tail)].euler, tp = m.nodes[size_t(r.torso)].position;
  c.channels.push_back(loop(r.neck, P::Rotation, period, 16, [&](float a) {
    return ne + glm::vec3(2.5f * std::sin(2 * a), sway * std::sin(a), 0);
  }));
  c.channels.push_back(loop(r.head, P::Rotation, period, 16, [&](float a) { return he + glm::vec3(0, sway * std::sin(a + 1), 0); }));
  c.channels.push_back(loop(r.tail, P::Rotation, period, 16, [&](float a) { return tle + glm::vec3(0, 18 * std::sin(2 * a), 0); }));
  // Breathing lifts the back a few millimetres.
  c.channels.push_back(loop(r.torso, P::Translation, period, 16, [&](float a) { return tp + glm::vec3(0, 0.004f * std::sin(3 * a), 0); }));
  for (const Leg& L : r.legs) {
    c.channels.push_back({L.upper, P::Rotation, {0, period}, {m.nodes[size_t(L.upper)].euler, m.nodes[size_t(L.upper)].euler}});
    c.channels.push_back({L.lower, P::Rotation, {0, period}, {m.nodes[size_t(L.lower)].euler, m.nodes[size_t(L.lower)].euler}});
  }
  if (r.trunk >= 0)
    c.channels.push_back(loop(r.trunk, P::Rotation, period, 16, [&](float a) { return glm::vec3(6 * std::sin(a), 8 * std::sin(a + 2), 0); }));
  return c;
}

}  // namespace

void addAnimalClips(Model& m, const AnimalSpec& s, const Rig& r, GaitSpeeds v) {
  m.clips.push_back(standing(m, r, C::kClipIdle.data(), 4.0f, {}, {}, 5));
  // Graze: the neck reaches down until the muzzle nears the grass.
  {
    const float base = r.hipY + s.depth * 0.5f * 0.42f;
    const float reachDown = base - 0.4f * (s.head.z + s.snout);
    const float down = glm::clamp(glm::degrees(std::asin(glm::clamp(reachDown / std::max(0.05f, s.neckLen), 0.0f, 1.0f))), 10.0f, 75.0f);
    const float neckAdd = s.neckPitch + down;  // from its rest rise to `down` below level
    m.clips.push_back(standing(m, r, C::kClipGraze.data(), 5.0f, {neckAdd, 0, 0}, {std::max(5.0f, 55.0f - down), 0, 0}, 4));
  }
  m.clips.push_back(standing(m, r, C::kClipAlert.data(), 2.0f, {-14, 0, 0}, {-8, 0, 0}, 2));

  const bool heavy = s.kind == "elephant";
  if (s.biped) {
    m.clips.push_back(gaitClip(m, s, r, {C::kClipWalk.data(), v.walk, 0.62f, {0, 0.5f}, 0.55f, 0.12f, 0.015f, 2}));
    m.clips.push_back(gaitClip(m, s, r, {C::kClipTrot.data(), v.trot, 0.45f, {0, 0.5f}, 0.6f, 0.16f, 0.02f, 2}));
    m.clips.push_back(gaitClip(m, s, r, {C::kClipRun.data(), v.run, 0.32f, {0, 0.5f}, 0.65f, 0.2f, 0.03f, 2}));
  } else {
    // Walk: a four-beat lateral sequence (hind left, fore left, hind right, fore right).
    m.clips.push_back(gaitClip(m, s, r, {C::kClipWalk.data(), v.walk, 0.65f, {0.25f, 0.75f, 0.0f, 0.5f}, 0.55f, 0.1f, 0.01f, 2}));
    // Trot: diagonal pairs together.
    m.clips.push_back(gaitClip(m, s, r, {C::kClipTrot.data(), v.trot, 0.45f, {0.0f, 0.5f, 0.5f, 0.0f}, 0.6f, 0.14f, 0.02f, 2}));
    // Run: a transverse gallop (hind left, hind right, fore left, fore right); an elephant ambles.
    if (heavy)
      m.clips.push_back(gaitClip(m, s, r, {C::kClipRun.data(), v.run, 0.45f, {0.25f, 0.75f, 0.0f, 0.5f}, 0.62f, 0.1f, 0.015f, 2}));
    else
      m.clips.push_back(gaitClip(m, s, r, {C::kClipRun.data(), v.run, 0.3f, {0.5f, 0.62f, 0.0f, 0.1f}, 0.65f, 0.2f, 0.03f, 1}));
  }

  // Death: the knees buckle, the body rolls onto its side and settles; the legs droop to the ground.
  {
    Clip d{std::string(C::kClipDeath), {}};
    const glm::vec3 tp = m.nodes[size_t(r.torso)].position, te = m.nodes[size_t(r.torso)].euler;
    const glm::vec3 lying{0, s.width * 0.5f * 0.95f, 0};
    const std::vector<float> t = {0, 0.35f, 0.9f, 1.2f};
    d.channels.push_back({r.torso, P::Translation, t, {tp, tp * 0.7f, glm::mix(tp * 0.7f, lying, 0.85f), lying}});
    d.channels.push_back({r.torso, P::Rotation, t, {te, te + glm::vec3(0, 0, 8), te + glm::vec3(0, 0, 80), te + glm::vec3(0, 0, 88)}});
    const glm::vec3 ne = m.nodes[size_t(r.neck)].euler, he = m.nodes[size_t(r.head)].euler;
    d.channels.push_back({r.neck, P::Rotation, t, {ne, ne + glm::vec3(15, 0, 0), ne + glm::vec3(s.neckPitch * 0.8f, 0, 0),
                                                   ne + glm::vec3(s.neckPitch * 0.9f, 0, -10)}});
    d.channels.push_back({r.head, P::Rotation, {0, 1.2f}, {he, he + glm::vec3(-10, 0, 0)}});
    for (const Leg& L : r.legs) {
      const glm::vec3 u = m.nodes[size_t(L.upper)].euler, l = m.nodes[size_t(L.lower)].euler;
      const float fold = L.front ? -40.0f : 40.0f;
      d.channels.push_back({L.upper, P::Rotation, t, {u, u + glm::vec3(fold * 0.5f, 0, 0), u + glm::vec3(fold * 0.2f, 0, -15),
                                                      u + glm::vec3(fold * 0.15f, 0, -25)}});
      d.channels.push_back({L.lower, P::Rotation, t, {l, l - glm::vec3(fold, 0, 0), l - glm::vec3(fold * 0.4f, 0, 0),
                                                      l - glm::vec3(fold * 0.3f, 0, 0)}});
    }
    m.clips.push_back(std::move(d));
  }
  if (C::isAggressive(s.kind)) {
    // Attack: gathers, then lunges with the head (a bite or a toss of the tusks and horns).
    Clip a{std::string(C::kClipAttack), {}};
    const glm::vec3 ne = m.nodes[size_t(r.neck)].euler, tp = m.nodes[size_t(r.torso)].position;
    const std::vector<float> t = {0, 0.25f, 0.45f, 0.8f};
    a.channels.push_back({r.neck, P::Rotation, t, {ne, ne + glm::vec3(-15, 0, 0), ne + glm::vec3(22, 0, 0), ne}});
    a.channels.push_back({r.torso, P::Translation, t, {tp, tp + glm::vec3(0, -0.03f, -0.1f), tp + glm::vec3(0, 0.02f, 0.2f), tp}});
    if (!s.biped)
      for (size_t i = 0; i < 2; ++i) {
        const Leg& L = r.legs[i];
        const glm::vec3 u = m.nodes[size_t(L.upper)].euler, l = m.nodes[size_t(L.lower)].euler;
        a.channels.push_back({L.upper, P::Rotation, t, {u, u + glm::vec3(-30, 0, 0), u + glm::vec3(10, 0, 0), u}});
        a.channels.push_back({L.lower, P::Rotation, t, {l, l + glm::vec3(40, 0, 0), l, l}});
      }
    m.clips.push_back(std::move(a));
  }
}

void poseLastFrame(Model& m, const std::string& clip, bool mirror) {
  for (const Clip& c : m.clips) {
    if (c.name != clip) continue;
    for (const Channel& ch : c.channels) {
      glm::vec3 v = ch.values.back();
      Node& n = m.nodes[size_t(ch.node)];
      if (ch.path == P::Translation) n.position = v;
      else if (ch.path == P::Scale) n.scale = v;
      else n.euler = mirror ? glm::vec3(v.x, -v.y, -v.z) : v;
    }
  }
}

}  // namespace contentgen
