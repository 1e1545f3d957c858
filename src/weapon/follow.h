#pragma once
// The follow-shot preset and the flag that says the current shot is a follow shot.
#include "weapon/AS_ActionPreset.h"

namespace game {

class follow : public AS_ActionPreset {
public:
    // The current shot is a follow shot: raised by the aim ray, decided into the shot by the rifle,
    // lowered by the probes when the path is blocked and when the bullet is removed.
    static inline bool followChk = false;

    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
};

}  // namespace game
