// Animal anatomy: each kind's proportions, its coat texture, and a body of smooth lofted parts
// hung on a skeleton of nodes (torso, neck, head, two-bone legs, tail) with the hit zones and
// organs placed inside the anatomy. The clips (animal_clips.h) move the same bones.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "model.h"

namespace contentgen {

enum class Foot { Hoof, Paw, Pad, Claw };

struct AnimalSpec {
  std::string kind, name;
  float length, legLen, width, depth;  // trunk length, ground to belly, trunk width and depth
  float neckLen, neckPitch;            // the neck rises this many degrees above horizontal
  glm::vec3 head;                      // skull width, height, length
  float snout, snoutW;                 // muzzle length past the skull; its girth to the skull's
  float tail, ear;
  float legThick;                      // leg radius at the top, to the trunk width
  float tuck;                          // how far the flank tucks up behind the ribs, 0..1
  Foot foot;
  glm::vec3 back, belly, legs, face, accent, eye, nose, mane;
  bool mane_ = false, horns = false, antlers = false, tusks = false, trunk = false, stripes = false,
       biped = false, bigEars = false, bushyTail = false, hump = false, spots = false, tuft = false;
};

const std::vector<AnimalSpec>& animalSpecs();

// A leg as the gaits drive it: the upper bone at the hip or shoulder, the lower bone at the knee,
// the foot node at the sole.
struct Leg {
  int upper = -1, lower = -1, foot = -1;
  glm::vec3 hip{0};  // in the torso's space
  float l1 = 0, l2 = 0;
  bool front = true;
};

struct Rig {
  int root = 0, torso = -1, neck = -1, head = -1, tail = -1, trunk = -1;
  std::vector<Leg> legs;  // quadruped: FL, FR, BL, BR; biped: L, R
  std::vector<int> arms;
  float hipY = 0;         // torso height above ground
  float restHeight = 0;   // hip joint height above ground in the rest pose
};

// Hip and knee angles (degrees about X, the knee's relative to the upper bone) that put the leg's
// sole at `target` (z forward, y up) from its joint; out-of-reach targets stretch the leg along the
// line. Front knees fold forward, hind hocks back.
glm::vec2 legAngles(const Leg& leg, glm::vec2 target);

// The coat: back-to-belly gradients and the kind's pattern in regions the body's uvs map into.
Image animalCoat(const AnimalSpec& s);

// Builds the live animal's nodes and meshes; `eyeMat` is the glossy material of the eyes.
Rig buildAnimal(Model& m, const AnimalSpec& s, int coatMat, int eyeMat, int organMat);

}  // namespace contentgen
