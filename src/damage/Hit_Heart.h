#pragma once
// The heart zone of an animal (its collider is tagged "Heart").
#include "damage/DamageZone.h"

namespace game {

class Hit_Heart : public DamageZone {
public:
    Hit_Heart() : DamageZone(2, 3.f) {}
};

}  // namespace game
