// The lake's water surface: a disc at the water line with the mirror on it.
#pragma once
#include <glm/glm.hpp>

#include "output.h"

namespace contentgen {

// Object name the environment set-up shows in forest and hides in snow.
inline constexpr const char* kLakeWaterName = "LakeWater";
inline constexpr const char* kLakeWaterPrefab = "prefabs/effects/lake_water.json";

// Writes the model and prefab of the surface: centre on the water line, radius of the shore.
void writeLakeWater(Output& out, glm::vec3 centre, float radius);

}  // namespace contentgen
