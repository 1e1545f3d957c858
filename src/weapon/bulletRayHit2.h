#pragma once
// Follow-shot probe: slows to 0.05 once, when the target is within 10.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class bulletRayHit2 : public platform::Behaviour {
public:
    bool hitTarget = false;

    void FixedUpdate() override;
};

}  // namespace game
