#pragma once
// Follow-shot probe: holds the slow motion at 0.01 while a target is within 40.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class bulletRayHit1 : public platform::Behaviour {
public:
    static inline platform::Ref<bulletRayHit1> instance;
    bool runningDetect = false;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
