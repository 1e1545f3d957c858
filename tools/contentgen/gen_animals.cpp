// Animals: every kind built from its anatomy (animal_body), moved by its clips (animal_clips),
// under a first child "Torso" so the thermal look can be applied to the first child's renderers.
// Every kind gets hit zones, organ objects with inactive markers, clips and corpse variants whose
// node names match the live animal.
#include <cmath>
#include <functional>

#include "animal_ai.h"
#include "animal_body.h"
#include "animal_clips.h"
#include "animal_lods.h"
#include "animal_skin.h"
#include "contracts.h"
#include "gen_radar.h"
#include "output.h"

namespace contentgen {

namespace {

namespace C = contract;

// A corpse lies as the death clip leaves the animal (variant 1 on the other side, variant 2 with
// the head dropped further), with the game behaviour stripped from a copy.
Model corpse(const Model& live, const AnimalSpec& s, const Rig& r, int variant) {
  Model c = live;
  removeSkinnedBodies(c);
  poseLastFrame(c, std::string(C::kClipDeath), variant == 1);
  c.clips.clear();
  for (auto& n : c.nodes) {
    n.collider = {};
    if (n.layer == C::kHitZoneLayer) n.tag = "Untagged";
    n.layer = 0;
    n.clip.clear();
  }
  c.nodes[0].tag = "Untagged";
  if (variant == 2) c.nodes[size_t(r.neck)].euler += glm::vec3(std::min(35.0f, 10.0f + s.neckPitch * 0.4f), 0, 0);
  return c;
}

// ---- What a bullet does to an animal: zone classes on the zone colliders, the health holder on
// the root with its corpses, and corpses that fall from the pose the animal died in.

const char* zoneClass(const std::string& tag) {
  // These strings must match the tags given in build(). A null result tells withDamage() to add no
  // component, which is the case for the root and the visual parts.
  if (tag == "Head") return "Hit_Head";
  if (tag == "Brain") return "Hit_Brain";
  if (tag == "Heart") return "Hit_Heart";
  if (tag == "Lungs") return "Hit_Lungs";
  if (tag == "Body") return "Hit_Body";
  return nullptr;
}

// Yields an array with one object whose key is "asset". The explicit array() matters, since nested
// braces alone could be read as a different JSON shape.
nlohmann::json soundList(const char* sound) { return nlohmann::json::array({{{"asset", sound}}}); }

// Works on its own copy of the prefab: it visits the whole object tree to add hit classes by tag,
// then puts health and the corpse list on the root.
nlohmann::json withDamage(nlohmann::json prefab, const std::string& kind) {
  // A std::function is used because the lambda calls itself for the children, which a plain auto
  // lambda cannot do by name.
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
  // List position is what selects a corpse, so the order of kCorpseVariants has to agree with the
  // suffixes of the zones.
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
  rot(r.head);
  for (const Leg& leg : r.legs) {
    rot(leg.upper);
    rot(leg.lower);
  }
  corpse.clips.push_back(std::move(fall));
  corpse.nodes[0].clip = std::string(C::kClipDeath);
}

nlohmann::json fallOnce(nlohmann::json prefab) {
  // Only the root's components are searched, because addFall() sets the clip on node 0. Without
  // the clamp, the wrap mode from prefabJson() would decide what happens after the last key.
  for (auto& c : prefab["objects"][0]["components"])
    if (c.value("type", "") == "Animation") c["fields"]["wrapMode"] = 4;  // clamp at the last key
  return prefab;
}

bool writeAnimal(Output& out, const Model& m, const std::string& kind) {
  const std::string model = C::animalModel(kind);
  const bool ok = out.model(m, model);
  const nlohmann::json prefab = withAnimalAi(withDamage(drawnBySkin(prefabJson(m, model), m, model), kind), kind);
  const bool variant = writeAggressiveVariant(out, prefab, kind);
  const bool wanderer = writeWandererVariant(out, prefab, kind);
  return out.json(prefab, C::animalPrefab(kind)) && ok && variant && wanderer;
}

bool writeCorpse(Output& out, Model corpse, const Model& live, const Rig& r, const std::string& kind, int variant) {
  addFall(corpse, live, r);
  const std::string model = C::corpseModel(kind, variant);
  const bool ok = out.model(corpse, model);
  const nlohmann::json prefab = drawnBySkin(prefabJson(corpse, model), live, C::animalModel(kind));
  return out.json(fallOnce(prefab), C::corpsePrefab(kind, variant)) && ok;
}

}  // namespace

void generateAnimals(Output& out) {
  // Drawn without the depth test, so the thermal camera shows the organs through the body.
  out.material("materials/organ_marker.json", "unlit", {1.0f, 0.15f, 0.1f, 1}, {}, {{"_ZTest", 0.0}});
  for (const AnimalSpec& s : animalSpecs()) {
    if (out.options().subset && s.kind != "deer") continue;
    std::string tex = "textures/animals/" + s.kind + ".png";
    out.png(animalCoat(s), tex);
    out.material(C::animalMaterial(s.kind), "lit", {1, 1, 1, 1}, tex, {{"_Glossiness", 0.15}});
    // Wet eyes: the same coat, glossy enough to show the sun's highlight.
    const std::string eyeMaterial = "materials/" + s.kind + "_eyes.json";
    out.material(eyeMaterial, "lit", {1, 1, 1, 1}, tex, {{"_Glossiness", 0.9}});
    out.material(C::animalThermalMaterial(s.kind), "thermal", {1.0f, 0.55f, 0.1f, 1}, {},
                 {{"_Intensity", 1.0}});
    Model m;
    int mat = m.addMaterial({s.kind, {1, 1, 1, 1}, tex, C::animalMaterial(s.kind)});
    int organ = m.addMaterial({"organ_marker", {1.0f, 0.15f, 0.1f, 1}, {}, "materials/organ_marker.json"});
    int eyes = m.addMaterial({s.kind + "_eyes", {1, 1, 1, 1}, tex, eyeMaterial});
    Rig r = buildAnimal(m, s, mat, eyes, organ);
    addAnimalClips(m, s, r, gaitSpeeds(s.kind));
    addAnimalLods(m, organ);
    addSkinnedBodies(m, organ, eyes, 0.12f * s.length);
    m.nodes[0].clip = std::string(C::kClipIdle);
    writeAnimal(out, m, s.kind);
    addRadarMarker(out, C::animalPrefab(s.kind));
    // A charging animal stays on the radar: its aggressive variant carries the marker too.
    if (hasAggressiveVariant(s.kind)) addRadarMarker(out, aggressivePrefab(s.kind));
    addRadarMarker(out, wandererPrefab(s.kind));
    for (int v : C::kCorpseVariants) writeCorpse(out, corpse(m, s, r, v), m, r, s.kind, v);
  }
}

}  // namespace contentgen
