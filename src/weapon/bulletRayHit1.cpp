/*
 * Looks 40 ahead in every physics step of a follow shot, repeating the slow-motion request while a
 * target is there and ending the follow on anything else.
 */
#include "weapon/bulletRayHit1.h"

#include "weapon/ProbeRay.h"
#include "weapon/follow.h"

namespace game {

void bulletRayHit1::Start() { instance = this; }

void bulletRayHit1::FixedUpdate() {
    if (!follow::followChk) return;
    switch (ProbeAhead(*this, 40.f)) {
        case ProbeSeen::Target:
            ProbeSlowMotion(0.01f, 400.f);
            runningDetect = true;
            break;
        case ProbeSeen::Other: follow::followChk = false; break;
        case ProbeSeen::Nothing: break;
    }
}

}  // namespace game
