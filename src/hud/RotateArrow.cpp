/*
 * Turns the object a little each frame, scaled by frame time: at 200 degrees per second, a 0.02 s
 * frame adds 4 degrees.
 */
#include "hud/RotateArrow.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void RotateArrow::Update() {
    platform::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * platform::Euler(rotationspeed * platform::Time::deltaTime, 0.f, 0.f));
}

}  // namespace game
