#pragma once
// Scenery that only answers a bullet with an impact sound.
#include "weapon/AS_BulletHiter.h"

namespace game {

class Hit_Normal : public AS_BulletHiter {
public:
    void OnHit(const platform::RayHit& hit, AS_Bullet& bullet) override {
        AddAudio(hit.point);
        AS_BulletHiter::OnHit(hit, bullet);
    }
};

}  // namespace game
