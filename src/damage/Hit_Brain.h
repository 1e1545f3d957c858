#pragma once
// The brain zone of an animal (its collider is tagged "Brain").
#include "damage/DamageZone.h"

namespace game {

class Hit_Brain : public DamageZone {
public:
    Hit_Brain() : DamageZone(2, 3.f) {}
};

}  // namespace game
