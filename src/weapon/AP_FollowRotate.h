#pragma once
// The chase: the action camera's follow-and-look component rides just behind the bullet from its
// first sight of a target, then swings to the struck animal and looks at it from its side for a
// moment before the view goes back.
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/CameraFollowRotate.h"

namespace game {

class AP_FollowRotate : public AS_ActionPreset {
public:
    platform::Ref<CameraFollowRotate> Follower;     // on the action camera; off between shots
    platform::Vector3 BulletOffset{0.3f, 0.15f, -1.2f};  // metres, in the bullet's frame
    platform::Vector3 AnimalOffset{3.f, 1.4f, 1.5f};    // metres, in the struck animal's frame
    float SlowScale = 0.05f;    // the world's speed while it rides
    float HitSeconds = 2.f;     // real seconds on the animal

    void Shoot(platform::GameObject* bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void Update() override;

    static void Reflect(platform::TypeBuilder<AP_FollowRotate>& t) {
        t.field("Follower", &AP_FollowRotate::Follower)
            .field("BulletOffset", &AP_FollowRotate::BulletOffset)
            .field("AnimalOffset", &AP_FollowRotate::AnimalOffset)
            .field("SlowScale", &AP_FollowRotate::SlowScale)
            .field("HitSeconds", &AP_FollowRotate::HitSeconds);
    }

private:
    // Rides `target` at `metres` in its frame (its scale taken out).
    void Ride(platform::GameObject& target, platform::Vector3 metres);
    void Hold();
};

}  // namespace game
