// An animal as one skinned body per level of detail: the parts of each level joined into one mesh
// bound to the rig's bones, each vertex weighted to its own bone and blended into the neighbouring
// bone near the joint between them, so the skin bends smoothly where a rigid part would break.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "model.h"

namespace contentgen {

// Adds top-level nodes "Skin", "Skin_LOD1", ... (one per level of `kAnimalLods`, the draw ranges
// of that level) holding the joined coat parts, and "SkinEyes", "SkinEyes_LOD1", ... for the eyes'
// material, all on one skin whose joints are the bones the clips move. Parts drawn with `skipMaterial` (the organ
// markers) stay out. `blend` is how far from a joint, in metres, the two bones share the skin.
// The model's current node pose is the bind pose.
void addSkinnedBodies(Model& m, int skipMaterial, int eyeMaterial, float blend);

// Takes the skinned bodies out again (a corpse's file: a corpse draws the live animal's skinned
// body on its own bones of the same names, so a copy would only cost memory).
void removeSkinnedBodies(Model& m);

// A prefab of `live` (or of a corpse with the live animal's bone names) drawn by the skinned bodies
// of `live`, whose file is `liveGltf`: the parts' renderers give way to one child of the root per
// skinned body, and the parts' own level-of-detail nodes go. Bones, zones and markers stay.
nlohmann::json drawnBySkin(nlohmann::json prefab, const Model& live, const std::string& liveGltf);

}  // namespace contentgen
