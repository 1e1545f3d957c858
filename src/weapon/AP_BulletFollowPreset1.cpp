/*
 * Adds no behaviour: the constructor body runs after BulletFollower's own and replaces five of its
 * values.
 */
#include "weapon/AP_BulletFollowPreset1.h"

namespace game {

AP_BulletFollowPreset1::AP_BulletFollowPreset1() {
    values.firstDuration = 10.f;
    values.firstOffset = {-1.f, 0.f, 0.f};
    values.targetDuration = 10.f;
    values.targetOffset = {0.f, 1.f, 0.f};
    values.hitTimeScale = 0.1f;
}

}  // namespace game
