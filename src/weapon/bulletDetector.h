#pragma once
// The slow-motion entry point of the follow shot: the probes and the rifle reach the time
// manager through the detector that started last.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class AS_ActionPreset;
class TimeManager;

class bulletDetector : public platform::Behaviour {
public:
    static inline platform::Ref<bulletDetector> instance;

    platform::Ref<AS_ActionPreset> ActionPresets;
    platform::Ref<TimeManager> time;
    bool folowChkSecond = false;

    void Start() override;
    void slowMotionNow(float timeValue, float duration);
    // Scene events.
    void TimeReset();
    void chkFunction();
    void Inetialize();

    static void Reflect(platform::TypeBuilder<bulletDetector>& t);
};

}  // namespace game
