// The radar shows every hunted animal: the marker goes on the root of the animal's prefab. The
// icon art is the interface's (ui/radar_marker_animal.png); 14 units reads well on the 216-unit
// radar at 1280x720.
#include "gen_radar.h"

#include <fstream>

namespace contentgen {

bool addRadarMarker(Output& out, const std::string& prefabPath) {
  nlohmann::json prefab;
  {
    std::ifstream in(out.path(prefabPath));
    prefab = nlohmann::json::parse(in, nullptr, false);
  }
  if (prefab.is_discarded() || !prefab.contains("objects") || prefab["objects"].empty()) {
    out.fail(prefabPath + ": cannot add the radar marker (prefab not readable)");
    return false;
  }
  prefab["objects"][0]["components"].push_back(
      {{"type", "MapMarker"},
       {"enabled", true},
       {"fields", {{"markerSprite", {{"asset", "ui/radar_marker_animal.png"}}}, {"markerSize", 14.0}, {"isActive", true}}}});
  return out.json(prefab, prefabPath);
}

}  // namespace contentgen
