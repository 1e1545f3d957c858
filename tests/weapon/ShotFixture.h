#pragma once
// A small shooting range: a first-person camera at the origin looking down +Z, a rifle with the
// four clips, a bullet template and helpers for hit zones and obstacles.
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"
#include "weapon/AS_Bullet.h"
#include "weapon/AS_BulletHiter.h"
#include "weapon/Gun.h"
#include "weapon/PlayerView.h"

namespace wildscope::testing {

// Hit zone that notes every OnHit and the damage message reaching its object.
class RecordingZone : public game::AS_BulletHiter {
public:
    static inline std::vector<std::string> hits;     // zone names, in order of OnHit
    static inline std::vector<float> damage;         // ApplyDamage values, in order
    void OnHit(const platform::RayHit& hit, game::AS_Bullet& bullet) override { hits.push_back(name()); }
    void ApplyDamage(float d) { damage.push_back(d); }
    static void Reflect(platform::TypeBuilder<RecordingZone>& t) { t.method("ApplyDamage", &RecordingZone::ApplyDamage); }
};

// A first-person controller stand-in.
class TestView : public platform::Behaviour, public game::PlayerView {
public:
    platform::Vector3 velocity{0.f};
    int hideCalls = 0;
    bool lastVisible = true;
    platform::Vector3 MotorVelocity() const override { return velocity; }
    void HideGun(bool visible) override {
        ++hideCalls;
        lastVisible = visible;
    }
};

class ShotFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A zone collider (layer 10) of `size` at `pos`.
    platform::GameObject* Zone(const std::string& name, const std::string& tag, platform::Vector3 pos,
                               platform::Vector3 size = platform::Vector3(0.5f));
    // A plain collider (a tree, a wall) on the default layer.
    platform::GameObject* Obstacle(const std::string& name, platform::Vector3 pos,
                                   platform::Vector3 size = platform::Vector3(1.f), const std::string& tag = "Untagged");
    // The bullet template: inactive, layer 2, rigid body without gravity, flight switched off,
    // children Spin, Glow (clip players off), point2, Behind, Trail (inactive).
    platform::GameObject* BulletTemplate();
    // Builds camera, rifle (under "Rig"), view stand-in and bullet template; Start has run.
    void BuildRifle(bool withView = true);

    std::vector<platform::GameObject*> LiveBullets() const;

    platform::GameObject* rig = nullptr;
    platform::Camera* fpsCamera = nullptr;
    game::Gun* gun = nullptr;
    TestView* view = nullptr;
    platform::GameObject* bulletTemplate = nullptr;
};

}  // namespace wildscope::testing
