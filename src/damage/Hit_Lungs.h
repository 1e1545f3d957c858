#pragma once
// The lungs zone of an animal (its collider is tagged "Lungs").
#include "damage/DamageZone.h"

namespace game {

class Hit_Lungs : public DamageZone {
public:
    Hit_Lungs() : DamageZone(2, 3.f) {}
};

}  // namespace game
