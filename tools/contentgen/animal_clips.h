// The clips of an animal, on the bones of its rig: idle, graze, alert, walk, trot and run as
// footfall patterns whose planted feet stay put at the gait's ground speed, attack and a death
// fall that ends lying on the ground.
#pragma once

#include "animal_ai.h"
#include "animal_body.h"

namespace contentgen {

void addAnimalClips(Model& m, const AnimalSpec& s, const Rig& r, GaitSpeeds speeds);

// The pose the death clip ends in, set on the nodes (a corpse lies this way); `mirror` lies on the
// other side.
void poseLastFrame(Model& m, const std::string& clip, bool mirror);

}  // namespace contentgen
