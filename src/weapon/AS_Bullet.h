#pragma once
// The bullet's flight and hits. Switched off in the template; switching it on launches the bullet.
// Every physics step it sweeps the stretch it travelled since the previous step.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

class AS_ActionPreset;

// One qualifying hit of a sweep, for ordering them by distance.
struct casthit {
    int index = 0;
    float distance = 0.f;
    std::string name;
};

class AS_Bullet : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> ParticleHit;
    bool ParticleSticky = false;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790.f;
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40.f;
    float FirstRaylength = 20.f;
    float DetectorLength = 2000.f;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    platform::Ref<platform::GameObject> lineRenderer;
    platform::Vector3 pointShoot{0.f};

    // Run-time state.
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    platform::Ref<AS_ActionPreset> actionPreset;
    platform::Vector3 initialPosition{0.f};
    platform::Vector3 initialVelocity{0.f};
    platform::Vector3 initialDirection{0.f, 0.f, 1.f};
    std::vector<platform::Ref<platform::Collider>> hittedList;
    float runningmMagnitude = 0.2f;
    platform::Vector3 latestPosition{0.f};
    int hitcount = 0;
    bool targetdetected = false;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    bool launched() const { return launched_; }
    // The animal a zone belongs to: the nearest object above it that holds the health, so the
    // animals of one mission group stay apart; a zone without one counts its root.
    static const platform::GameObject* AnimalOf(const platform::GameObject& zone);
    // Ends the bullet now (the lifetime's delayed call).
    void EndLife();

    static void Reflect(platform::TypeBuilder<AS_Bullet>& t);

private:
    void Launch();
    bool RayShoot(bool first);
    // How far past a frame's stretch the bullet still strikes the animal it entered.
    static constexpr float kPassThrough = 4.f;
    // The animal whose zone is the nearest thing `hits` strike, if it is an animal's zone.
    const platform::GameObject* StruckAnimal(const std::vector<platform::RayHit>& hits) const;
    void FirstLookAhead();
    void RunningLookAhead();
    void GravityPrediction();
    bool Ignored(const std::string& tag) const;
    // The follow camera may ride this bullet; it must not leave with it.
    void ReleaseRider();
    void RemoveSelf(float delay);

    bool launched_ = false;
};

}  // namespace game
