// How each kind lives in a level: the animal AI's settings per kind, the navmesh agent that walks
// it, and for calm kinds that turn on a hunter the aggressive variant they change into.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace contentgen {

class Output;

// The ground speeds (m/s) the walk, trot and run clips are made for: the AI plays each clip at
// its agent's speed over these, so the planted feet stay put.
struct GaitSpeeds {
  float walk = 1, trot = 2, run = 4;
};
GaitSpeeds gaitSpeeds(const std::string& kind);

// The live animal's prefab with its agent, its AI and the AI's companions added to the root.
nlohmann::json withAnimalAi(nlohmann::json prefab, const std::string& kind);
// Writes prefabs/<kind>_aggressive.json from the live prefab when the kind has such a variant.
bool writeAggressiveVariant(Output& out, const nlohmann::json& livePrefab, const std::string& kind);
std::string aggressivePrefab(const std::string& kind);
bool hasAggressiveVariant(const std::string& kind);
// Writes prefabs/<kind>_wanderer.json from the live prefab: the same animal walked by the game's
// own wanderer (a capsule on a route) instead of the animal AI.
bool writeWandererVariant(Output& out, const nlohmann::json& livePrefab, const std::string& kind);
std::string wandererPrefab(const std::string& kind);

}  // namespace contentgen
