// Scenery that a bullet can strike answers with an impact sound: every collider object of the
// terrain and prop prefabs gets the plain hit zone.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "output.h"

namespace contentgen {

// Adds "Hit_Normal" (with `sound` as its impact sound) to every object of the prefab that carries a
// collider and no hit zone yet; returns how many it gave one.
int addSceneryHits(nlohmann::json& prefab, const std::string& sound);
// Runs over the written terrain and prop prefabs, after the categories are done.
void addSceneryHits(Output& out);

}  // namespace contentgen
