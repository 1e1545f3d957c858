#pragma once
// Spins the bullet model about its own forward axis; the spin slows with the time scale.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class bulletRotate : public platform::Behaviour {
public:
    void Update() override;
};

}  // namespace game
