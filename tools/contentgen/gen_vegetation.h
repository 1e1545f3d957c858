// Vegetation drawn instanced: a few variant meshes per species, placed many times, with an
// impostor card per species for the distance. The landscape decides where plants grow; this
// lays them out as instanced renderers and paints the impostors.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "model.h"

namespace contentgen {

struct Species {
  std::string name;
  std::vector<MeshData> variants;  // at scale 1
  MeshData far;                    // the distant level; empty: none
  bool farIsCard = true;           // the far level is an impostor card (alpha-cut) or a plain mesh
};

struct Planting {
  int species = 0;
  int variant = 0;
  Placement at;
};

// Metres: cells of `cell`; the meshes draw up to `nearMax` (0: no limit) and the far levels from
// there to `farMax` (0: no limit). Both ranges scale with the quality level.
struct VegetationLods {
  float cell = 100;
  float nearMax = 0;
  float farMax = 0;
  bool nearCasts = true;
};

// One instanced node per species variant and one per far level, under `parent`, named
// <prefix><species>_<variant> and <prefix><species>_far.
void addInstanced(Model& model, int parent, int material, const std::string& prefix, const std::vector<Species>& species,
                  const std::vector<Planting>& plants, const VegetationLods& lods);

// Where the palette and the impostors sit in a species atlas: the palette strip across the top
// `kPaletteRows` rows, one impostor slot per species below it.
struct ImpostorAtlas {
  static constexpr int kSlotWidth = 64;
  static constexpr int kSlotHeight = 128;
  static constexpr int kPaletteRows = 16;
  int slots = 1;
  int width() const { return kSlotWidth * slots; }
  int height() const { return kPaletteRows + kSlotHeight; }
  // A palette uv (v anywhere in [0, 1]) moved into the strip.
  glm::vec2 paletteUv(glm::vec2 uv) const;
  // The atlas for one look: the palette stretched over the strip, each species' first variant
  // seen from the side in its slot, lit from above.
  Image paint(const Image& palette, const std::vector<Species>& species) const;
  // Two crossed upright quads as tall and wide as `mesh`, showing slot `slot`; normals up.
  MeshData card(const MeshData& mesh, int slot) const;
};

}  // namespace contentgen
