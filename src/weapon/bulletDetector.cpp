/*
 * Passes slow-motion requests to the linked time manager and offers scene events that reset time,
 * set the follow flag or initialise the presets. An unset link makes the matching call do nothing.
 */
#include "weapon/bulletDetector.h"

#include "weapon/AS_ActionPreset.h"
#include "weapon/TimeManager.h"
#include "weapon/follow.h"

namespace game {

void bulletDetector::Reflect(platform::TypeBuilder<bulletDetector>& t) {
    t.field("ActionPresets", &bulletDetector::ActionPresets)
        .field("time", &bulletDetector::time)
        .field("folowChkSecond", &bulletDetector::folowChkSecond)
        .method("TimeReset", &bulletDetector::TimeReset)
        .method("chkFunction", &bulletDetector::chkFunction)
        .method("Inetialize", &bulletDetector::Inetialize);
}

void bulletDetector::Start() { instance = this; }

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
}

// Puts the scale back to 1 at once; 0.1 is only stored as the ramp length.
void bulletDetector::TimeReset() { slowMotionNow(1.f, 0.1f); }

// Writes a static flag, so it reaches every follow-shot probe that reads it.
void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }

void bulletDetector::Inetialize() {
    if (ActionPresets) ActionPresets->Initialize();
}

}  // namespace game
