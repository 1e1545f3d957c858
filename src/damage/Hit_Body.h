#pragma once
// The body zone of an animal (its collider is tagged "Body").
#include "damage/DamageZone.h"

namespace game {

class Hit_Body : public DamageZone {
public:
    Hit_Body() : DamageZone(0, 1.f) {}
};

}  // namespace game
