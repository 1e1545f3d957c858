#pragma once
// A camera preset: how a bullet reports its progress (shot, target seen, target about to be
// struck, target struck, bullet gone) to whoever films it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace game {

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;
class bulletDetector;

class AS_ActionPreset : public platform::Behaviour {
public:
    platform::Ref<AS_ActionCamera> ActionCam;
    platform::Ref<bulletDetector> cam;

    // Finds the scene's action camera and bullet detector (either may be missing).
    void Initialize();

    virtual void Shoot(platform::GameObject* bullet);
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point);
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point);
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point);
    virtual void OnBulletDestroy();

    static void Reflect(platform::TypeBuilder<AS_ActionPreset>& t);
};

}  // namespace game
