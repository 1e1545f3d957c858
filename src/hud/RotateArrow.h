#pragma once
// Spins its object about its own x axis (a marker arrow).
#include "platform/core/Component.h"

namespace game {

class RotateArrow : public platform::Behaviour {
public:
    void Update() override;

private:
    float rotationspeed = 200.f;  // degrees per second
};

}  // namespace game
