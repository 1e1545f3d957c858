// Levels of detail of an animal: every part's mesh gets simplified copies as children of its
// node, so each level moves with the part's bone and the zones, clips and corpses are untouched.
#pragma once

#include <array>

#include "model.h"

namespace contentgen {

struct AnimalLod {
  const char* suffix;  // node name suffix; the near level keeps the part's own node
  float ratio;         // share of the near level's triangles
  float upTo;          // metres, as a 60-degree lens sees them (the scope brings the near level back)
};

// Near, two simplified levels and a far stand-in (the coarsest, small parts dropped).
inline constexpr std::array<AnimalLod, 4> kAnimalLods{{
    {"", 1.0f, 30.0f},
    {"_LOD1", 0.35f, 70.0f},
    {"_LOD2", 0.12f, 160.0f},
    {"_Far", 0.04f, 0.0f},
}};

// Adds the levels to every mesh node whose material is not `skipMaterial` (the organ markers).
void addAnimalLods(Model& m, int skipMaterial);

}  // namespace contentgen
