#pragma once
// A simple wanderer of its own: a capsule that picks random targets in the world, runs to them or
// idles, turns smoothly and falls under its own gravity, with clip-based run and idle animations.
// Given a route (waypoints in order, walked round and round) it heads for the next waypoint
// instead of a random point, and still pauses now and then.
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
    // The route; empty: random targets over the whole land.
    std::vector<platform::Ref<platform::Transform>> Waypoints;
    // Ground distance at which a waypoint counts as reached.
    float WaypointReach = 1.5f;

    void Start() override;
    void Update() override;

    int state() const { return state_; }
    platform::Vector3 moveDirection() const { return moveDirection_; }
    bool GroundCheck() const;
    // The waypoint it walks to next (0 without a route).
    int waypointIndex() const { return waypoint_; }

    static void Reflect(platform::TypeBuilder<Enemy>& t);

private:
    void CrossFade(const std::string& clip);
    // On a route: the target is the current waypoint, and the next one once it is reached.
    void FollowRoute(platform::Vector3 position);

    float fallvelocity = 0.f;
    platform::Vector3 moveDirection_{0.f};
    int state_ = 0;  // 0 run, 1 idle
    platform::CharacterController* characterController = nullptr;
    bool isGrounded = false;
    int waypoint_ = 0;
};

}  // namespace game
