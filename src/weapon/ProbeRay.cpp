/*
 * Casts the ray the follow-shot probes share and sorts its result by whether the hit object itself
 * carries an AS_BulletHiter.
 */
#include "weapon/ProbeRay.h"

#include "platform/core/GameObject.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/bulletDetector.h"

namespace game {

using namespace platform;

ProbeSeen ProbeAhead(const Component& probe, float length, RayHit* hitOut) {
    Transform* t = probe.transform();
    RayHit hit;
    if (!Physics::Raycast(t->position(), t->forward(), hit, length, Physics::kDefaultMask) || !hit.gameObject)
        return ProbeSeen::Nothing;
    // Filled for Target and Other alike; on Nothing the caller's hit keeps its old contents.
    if (hitOut) *hitOut = hit;
    return hit.gameObject->GetComponent<AS_BulletHiter>() ? ProbeSeen::Target : ProbeSeen::Other;
}

void ProbeSlowMotion(float timeValue, float duration) {
    if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(timeValue, duration);
}

}  // namespace game
