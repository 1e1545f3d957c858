#include "animal_ai.h"

#include <algorithm>
#include <array>

#include "animal_body.h"
#include "output.h"

namespace contentgen {

namespace {

// One row of settings per kind. The attack values on the damage line reach a prefab only when the
// animal is aggressive, so skittish kinds and calm kinds without a variant hold fillers there (0,
// 1, 1, 0). Calm kinds with variant set need real ones, because their aggressive prefab uses them.
struct Temper {
  const char* kind;
  const char* temper;   // of the live animal
  bool herd;
  float walk, run, sight, angle, hearing;
  float damage, rate, reach, huntRange;
  float radius;
  bool variant;         // a calm kind that a hunter's approach turns aggressive (ChangeAi)
};

// Grazers flee, predators hunt; boars, rhinos and hippos graze until a hunter comes too close.
// Bites are sized against the player's 100 points and one point of healing a second: from full
// health even the hardest biter needs six bites, so a charge can still be shot down. Lions bite
// lighter than their size: the first hunt sends two, a shot makes both charge, and the pair
// biting at once must still leave the hunter some seconds to answer.
constexpr std::array<Temper, 14> kTempers = {{
    {"lion", "aggressive", false, 1.5f, 9.0f, 70, 150, 200, 9, 1.6f, 2.8f, 40, 0.6f, false},
    {"deer", "skittish", true, 1.6f, 9.5f, 70, 200, 220, 0, 1, 1, 0, 0.4f, false},
    {"dinosaur", "aggressive", false, 2.0f, 8.0f, 80, 140, 200, 18, 2.0f, 3.5f, 45, 1.0f, false},
    {"wolf", "aggressive", true, 1.8f, 9.0f, 60, 160, 200, 9, 1.2f, 2.2f, 35, 0.4f, false},
    {"rhinoceros", "calm", false, 1.2f, 7.0f, 40, 120, 160, 18, 2.2f, 3.5f, 30, 1.0f, true},
    {"stag", "skittish", true, 1.6f, 9.5f, 75, 200, 220, 0, 1, 1, 0, 0.5f, false},
    {"boar", "calm", true, 1.4f, 7.5f, 45, 150, 170, 6, 1.5f, 2.2f, 30, 0.5f, true},
    {"bear", "aggressive", false, 1.3f, 7.5f, 50, 140, 180, 16, 1.8f, 2.8f, 30, 0.8f, false},
    {"zebra", "calm", true, 1.5f, 9.0f, 60, 200, 200, 0, 1, 1, 0, 0.6f, false},
    {"hippopotamus", "calm", false, 1.1f, 6.5f, 40, 120, 150, 18, 2.0f, 3.2f, 30, 1.1f, true},
    {"elephant", "calm", true, 1.2f, 6.0f, 50, 140, 200, 0, 1, 1, 0, 1.2f, false},
    {"pig", "calm", true, 1.2f, 5.5f, 35, 160, 150, 0, 1, 1, 0, 0.4f, false},
    {"fox", "skittish", false, 1.5f, 8.0f, 60, 200, 200, 0, 1, 1, 0, 0.3f, false},
    {"dog", "aggressive", true, 1.8f, 8.5f, 50, 180, 200, 8, 1.2f, 2.0f, 30, 0.4f, false},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for a kind that has
// no row. Callers take null to mean that there is nothing to add.
const Temper* find(const std::string& kind) {
  for (const Temper& t : kTempers)
    if (kind == t.kind) return &t;
  return nullptr;
}

GaitSpeeds speedsOf(const Temper& t) { return {t.walk, 0.5f * (1.4f * t.walk + 0.5f * (t.walk + t.run)), t.run}; }

// Without fields the component gets an empty object, not a null, so "fields" is an object for the
// companions too.
nlohmann::json comp(const char* type, nlohmann::json fields = nlohmann::json::object()) {
  return {{"type", type}, {"enabled", true}, {"fields", std::move(fields)}};
}

// Fore to hind feet, as the body places the legs; a biped's stand side by side, so it stays level.
float footSpan(const std::string& kind) {
  for (const AnimalSpec& s : animalSpecs())
    if (s.kind == kind) return s.biped ? 0.0f : 0.61f * s.length;
  return 0.0f;
}

nlohmann::json aiFields(const Temper& t, bool aggressive) {
  nlohmann::json f = {{"kind", t.kind},
                      {"temper", aggressive ? "aggressive" : t.temper},
                      {"herd", t.herd},
                      {"walkSpeed", t.walk},
                      {"runSpeed", t.run},
                      {"sightRange", t.sight},
                      {"sightAngle", t.angle},
                      {"shotHearingRange", t.hearing},
                      {"walkClipSpeed", speedsOf(t).walk},
                      {"trotClipSpeed", speedsOf(t).trot},
                      {"runClipSpeed", speedsOf(t).run},
                      {"footSpan", footSpan(t.kind)},
                      {"startingHealth", 30},
                      {"currentHealth", 30}};
  if (aggressive || std::string(t.temper) == "aggressive")
    f.update({{"attackDamage", t.damage}, {"attackRate", t.rate}, {"attackRange", t.reach}, {"huntRange", t.huntRange}});
  return f;
}

nlohmann::json agent(const Temper& t) {
  // The agent starts at walking speed; the running speed is passed only to the AI.
  return comp("NavMeshAgent", {{"speed", t.walk},
                               {"acceleration", 14},
                               {"angularSpeed", 260},
                               {"radius", t.radius},
                               {"height", 1.6}});
}

}  // namespace

GaitSpeeds gaitSpeeds(const std::string& kind) {
  const Temper* t = find(kind);
  return t ? speedsOf(*t) : GaitSpeeds{};
}

// The ChangeAi reference and the file writer both take the path from here, so the two cannot drift
// apart.
std::string aggressivePrefab(const std::string& kind) { return "prefabs/" + kind + "_aggressive.json"; }

bool hasAggressiveVariant(const std::string& kind) {
  const Temper* t = find(kind);
  return t && t->variant;
}

// Works on its own copy and returns it unchanged for an unknown kind. Components are appended
// without looking for existing ones, so a second call on the same prefab would double them.
nlohmann::json withAnimalAi(nlohmann::json prefab, const std::string& kind) {
  const Temper* t = find(kind);
  if (!t) return prefab;
  nlohmann::json& c = prefab["objects"][0]["components"];
  c.push_back(agent(*t));
  c.push_back(comp("AnimalAI", aiFields(*t, false)));
  c.push_back(comp("CheckAIWorking"));
  c.push_back(comp("Animal_Detection"));
  if (t->variant) c.push_back(comp("ChangeAi", {{"AggrasiveModel", {{"prefab", aggressivePrefab(kind)}}}}));
  return prefab;
}

bool writeAggressiveVariant(Output& out, const nlohmann::json& livePrefab, const std::string& kind) {
  const Temper* t = find(kind);
  // Having no variant to write is not a failure, so callers can run this for every kind and treat
  // false as a real error.
  if (!t || !t->variant) return true;
  nlohmann::json v = livePrefab;
  nlohmann::json kept = nlohmann::json::array();
  for (auto& c : v["objects"][0]["components"]) {
    const std::string type = c.value("type", "");
    if (type == "ChangeAi") continue;  // it is the aggressive one already
    // The fields are replaced as a whole, not merged, so the temper and the attack values come
    // from the same call.
    if (type == "AnimalAI") c["fields"] = aiFields(*t, true);
    kept.push_back(c);
  }
  // The filtered list is put back only after the loop, which is still walking the old array until
  // then.
  v["objects"][0]["components"] = kept;
  return out.json(v, aggressivePrefab(kind));
}

std::string wandererPrefab(const std::string& kind) { return "prefabs/" + kind + "_wanderer.json"; }

bool writeWandererVariant(Output& out, const nlohmann::json& livePrefab, const std::string& kind) {
  const Temper* t = find(kind);
  if (!t) return true;
  nlohmann::json v = livePrefab;
  nlohmann::json& root = v["objects"][0];
  nlohmann::json kept = nlohmann::json::array();
  for (auto& c : root["components"]) {
    const std::string type = c.value("type", "");
    // The wanderer walks by itself: no navmesh agent, no animal AI and none of its companions.
    if (type == "NavMeshAgent" || type == "AnimalAI" || type == "CheckAIWorking" || type == "ChangeAi") continue;
    kept.push_back(c);
  }
  const float height = std::max(1.6f, 2.0f * t->radius);
  kept.push_back(comp("CharacterController", {{"center", {0, 0.5 * height, 0}},
                                              {"radius", t->radius},
                                              {"height", height},
                                              {"stepOffset", 0.4},
                                              {"slopeLimit", 50}}));
  // Walked at the speed its walk clip is made for, so the feet stay planted.
  kept.push_back(comp("Enemy", {{"RunPose", "Walk"}, {"IdlePose", "Idle"}, {"Speed", speedsOf(*t).walk}}));
  root["components"] = kept;
  // Its capsule is for the ground only: bullets, the aim ray and cameras see the hit zones.
  root["layer"] = 2;
  return out.json(v, wandererPrefab(kind));
}

}  // namespace contentgen
