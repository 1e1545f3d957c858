#pragma once
// The bullet follower seen from the other side: the camera rides left of the bullet, looks down
// on the target, lasts longer and nearly stops time at the strike.
#include "weapon/BulletFollower.h"

namespace game {

class AP_BulletFollowPreset1 : public BulletFollower {
public:
    AP_BulletFollowPreset1();
};

}  // namespace game
