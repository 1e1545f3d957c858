#pragma once
// The head zone of an animal (its collider is tagged "Head").
#include "damage/DamageZone.h"

namespace game {

class Hit_Head : public DamageZone {
public:
    Hit_Head() : DamageZone(2, 3.f) {}
};

}  // namespace game
