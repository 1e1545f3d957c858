#pragma once
// The aim ray from the player's camera: paints the aim indicator green over a hit zone (red over
// anything else), shows the distance and names the zone under the crosshair.
#include "platform/audio/AudioSource.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/ShotUi.h"

namespace game {

class camRAy : public AS_ActionPreset {
public:
    platform::Ref<platform::Image> simpleAim;
    platform::Ref<platform::Text> showDistance;
    platform::Ref<platform::Text> BodyDetectiontext;
    platform::Ref<platform::AudioSource> shoot;

    void Update() override;
    // One aim ray from `origin` along `dir`: paints the indicator for what lies there. The rifle
    // calls it at the moment of firing with the bullet's own line, so the colour that decides a
    // follow shot is never a frame old.
    void Aim(platform::Vector3 origin, platform::Vector3 dir);
    // The zone the indicator last showed green, at the spot the ray met it, followed to where
    // that zone is now (the animal ran on since the paint). False when it showed none.
    bool ShownTarget(platform::Vector3& pointNow) const;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;

    static void Reflect(platform::TypeBuilder<camRAy>& t);

private:
    void SetIndicatorAnimator(bool on);
    platform::Ref<platform::GameObject> shownZone_;
    platform::Vector3 shownLocalPoint_{0.f};
};

}  // namespace game
