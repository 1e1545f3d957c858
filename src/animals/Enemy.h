#pragma once
// A simple wanderer of its own: a capsule that picks random targets in the world, runs to them or
// idles, turns smoothly and falls under its own gravity, with clip-based run and idle animations.
#include <string>
#include <vector>

#include "platform/assets/SoundClipData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace platform {
class CharacterController;
}

namespace game {

class Enemy : public platform::Behaviour {
public:
    float GravityMult = 1.f;
    float Slip = 10.f;
    platform::Ref<platform::Transform> Myself;
    float Speed = 3.f;
    std::vector<platform::Asset<platform::SoundClipData>> footstepSound;
    platform::Vector3 targetPosition{0.f};
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float DistanceToGround = 0.1f;

    void Start() override;
    void Update() override;

    int state() const { return state_; }
    platform::Vector3 moveDirection() const { return moveDirection_; }
    bool GroundCheck() const;

    static void Reflect(platform::TypeBuilder<Enemy>& t);

private:
    void CrossFade(const std::string& clip);

    float fallvelocity = 0.f;
    platform::Vector3 moveDirection_{0.f};
    int state_ = 0;  // 0 run, 1 idle
    platform::CharacterController* characterController = nullptr;
    bool isGrounded = false;
};

}  // namespace game
