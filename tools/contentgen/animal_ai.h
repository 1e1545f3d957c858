// How each kind lives in a level: the animal AI's settings per kind, the navmesh agent that walks
// it, and for calm kinds that turn on a hunter the aggressive variant they change into.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace contentgen {

class Output;

// The live animal's prefab with its agent, its AI and the AI's companions added to the root.
nlohmann::json withAnimalAi(nlohmann::json prefab, const std::string& kind);
// Writes prefabs/<kind>_aggressive.json from the live prefab when the kind has such a variant.
bool writeAggressiveVariant(Output& out, const nlohmann::json& livePrefab, const std::string& kind);
std::string aggressivePrefab(const std::string& kind);
bool hasAggressiveVariant(const std::string& kind);

}  // namespace contentgen
