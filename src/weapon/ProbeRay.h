#pragma once
// One ray of a follow-shot probe, from its object along its forward direction on the default
// layers: nothing, a hit zone, or something else.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace game {

enum class ProbeSeen { Nothing, Target, Other };

ProbeSeen ProbeAhead(const platform::Component& probe, float length, platform::RayHit* hitOut = nullptr);
// Slow motion through the scene's bullet detector, when there is one.
void ProbeSlowMotion(float timeValue, float duration);

}  // namespace game
