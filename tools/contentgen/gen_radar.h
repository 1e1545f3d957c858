// Radar markers on the hunted animals' prefabs.
#pragma once
#include <string>

#include "output.h"

namespace contentgen {

// Adds a MapMarker (the radar's animal icon) to the root of an already written prefab.
bool addRadarMarker(Output& out, const std::string& prefabPath);

}  // namespace contentgen
