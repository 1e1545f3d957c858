#pragma once
// Follow-shot probe on the bullet: looks ahead while a follow shot runs, lets go of the camera
// when something else blocks the way, rates the shot and slows time as the target comes close.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class bulletRayHit : public platform::Behaviour {
public:
    // The current shot has been rated; cleared when the view returns to the rifle.
    static inline bool Bullet_hitted = false;
    // Organs the impact probe's ray met.
    static inline bool lung_s = false;
    static inline bool Heart_s = false;
    static inline bool brain_s = false;

    bool firstDetecte = false;
    bool runningDetect = false;
    bool hitTarget = false;

    void Awake() override;
    void FixedUpdate() override;
    void HittingDetect();

    static void Reflect(platform::TypeBuilder<bulletRayHit>& t) {}

private:
    void RateShot();
};

}  // namespace game
