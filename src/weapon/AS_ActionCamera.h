#pragma once
// The cinematic action camera is not built yet. This holds only what the bullet and the base
// camera preset reach for, so they compile; it does nothing but trace. It is not registered, so
// no scene holds one and the bullet's preset calls are skipped.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class AS_ActionPreset;

class AS_ActionCamera : public platform::Behaviour {
public:
    static inline platform::Ref<AS_ActionCamera> instance;

    bool Detected = false;
    bool HitTarget = false;
    platform::Ref<platform::GameObject> ObjectLookAtRoot;
    platform::Vector3 PositionHit{0.f};
    float timeScaleTarget = 1.f;
    bool timeSetByASK = false;

    AS_ActionPreset* GetPresets();
    void ClearTarget();
};

}  // namespace game
