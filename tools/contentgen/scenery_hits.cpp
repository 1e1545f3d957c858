/*
 * Goes through the terrain and prop prefab JSON files in the output folder and gives a Hit_Normal
 * component to objects that have a collider but no hit component yet. The folder pass parses a
 * file, picks one impact sound from the file's stem and hands the tree to the prefab pass, which
 * descends through the children. The file is written again only when something was added, so a
 * second run changes nothing.
 */
#include "scenery_hits.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace contentgen {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: the subtraction is unsigned and would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Stone sounds like stone; everything else that stands in the landscape is wood or earth.
std::string soundFor(const std::string& prefabName) {
  for (const char* hard : {"rock", "cliff", "pipe"})
    if (prefabName.find(hard) != std::string::npos) return "sounds/impact_rock.wav";
  return "sounds/impact_wood.wav";
}

}  // namespace

int addSceneryHits(nlohmann::json& prefab, const std::string& sound) {
  int added = 0;
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
    if (o.contains("components")) {
      bool collider = false, zone = false;
      for (const auto& c : o["components"]) {
        const std::string type = c.value("type", "");
        collider |= endsWith(type, "Collider");
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        zone |= type.rfind("Hit_", 0) == 0 || type == "AS_BulletHiter";
      }
      if (collider && !zone) {
        // Appended after the loop over the components has ended, because growing the array inside
        // it would invalidate its iterators.
        o["components"].push_back(
            {{"type", "Hit_Normal"}, {"enabled", true}, {"fields", {{"Sounds", nlohmann::json::array({{{"asset", sound}}})}}}});
        ++added;
      }
    }
    if (o.contains("children"))
      for (auto& c : o["children"]) walk(c);
  };
  if (prefab.contains("objects"))
    for (auto& o : prefab["objects"]) walk(o);
  return added;
}

void addSceneryHits(Output& out) {
  for (const char* folder : {"prefabs/terrain", "prefabs/props"}) {
    std::error_code ec;
    const auto dir = out.path(folder);
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.path().extension() != ".json") continue;
      nlohmann::json j;
      try {
        std::ifstream f(entry.path());
        j = nlohmann::json::parse(f);
      } catch (const std::exception& e) {
        // A file that does not parse is reported and skipped, and the remaining files still get
        // their hit zones.
        out.fail(entry.path().string() + ": " + e.what());
        continue;
      }
      if (addSceneryHits(j, soundFor(entry.path().stem().string())) > 0)
        out.json(j, std::string(folder) + "/" + entry.path().filename().string());
    }
  }
}

}  // namespace contentgen
