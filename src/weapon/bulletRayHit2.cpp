/*
 * Slows time at the first target within 10, then stops casting, so from then on it no longer ends
 * the follow either.
 */
#include "weapon/bulletRayHit2.h"

#include "weapon/ProbeRay.h"
#include "weapon/follow.h"

namespace game {

void bulletRayHit2::FixedUpdate() {
    if (!follow::followChk || hitTarget) return;
    switch (ProbeAhead(*this, 10.f)) {
        case ProbeSeen::Target:
            ProbeSlowMotion(0.05f, 400.f);
            hitTarget = true;
            break;
        case ProbeSeen::Other: follow::followChk = false; break;
        case ProbeSeen::Nothing: break;
    }
}

}  // namespace game
