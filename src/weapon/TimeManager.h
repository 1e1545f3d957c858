#pragma once
// Sets the global time scale and keeps the physics step at 0.02 game seconds per 0.02 real ones.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class TimeManager : public platform::Behaviour {
public:
    float slowDownFactor = 0.05f;  // the last requested time scale
    float slowDownLength = 2.f;    // real seconds of the ramp per unit of time scale

    void DoSlowotion(float timeValue, float duration);
    // The ramp back toward normal speed. Scenes keep it off: its cap of 0.5 would hold normal play
    // at half speed.
    void Update() override;

    // What DoSlowotion does to the clock, for callers without a time manager.
    static void ApplyScale(float timeValue);

    static void Reflect(platform::TypeBuilder<TimeManager>& t);
};

}  // namespace game
