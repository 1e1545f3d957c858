/*
 * Moves an animal that alternates between running and idling, either along Waypoints or towards
 * random points. Each Update runs down a think timer, settles the target, tests the ground, turns
 * the body and then moves it by one blended direction that also carries the fall speed. The steps
 * share targetPosition, state_ and moveDirection_, so their order matters.
 */
#include "animals/Enemy.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

using platform::Vector3;

void Enemy::Reflect(platform::TypeBuilder<Enemy>& t) {
    t.field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("Waypoints", &Enemy::Waypoints)
        .field("WaypointReach", &Enemy::WaypointReach);
}

void Enemy::Start() {
    if (!Myself) Myself = platform::Ref<platform::Transform>(transform());
    characterController = GetComponent<platform::CharacterController>();
    if (platform::Transform* m = Myself.get())
        if (auto* anim = m->gameObject()->GetComponent<platform::Animation>()) anim->PlayQueued(IdlePose);
}

void Enemy::CrossFade(const std::string& clip) {
    platform::Transform* m = Myself.get();
    if (!m) return;
    auto* anim = m->gameObject()->GetComponent<platform::Animation>();
    if (anim && !anim->IsPlaying(clip)) anim->CrossFade(clip, 0.3f);
}

// Needs a collider: without one the answer is false even if the controller is grounded. The
// controller is asked first, and the ray is the fallback.
bool Enemy::GroundCheck() const {
    auto* col = GetComponent<platform::Collider>();
    if (!col) return false;
    if (characterController && characterController->isGrounded()) return true;
    const Vector3 centre = col->WorldPose().position;  // the centre of its bounds
    // Its own hit zones sit under the centre too: they are not ground.
    for (const platform::RayHit& hit : platform::Physics::RaycastAll(centre, -platform::Vec::up, DistanceToGround + 0.1f))
        if (hit.transform && !hit.transform->IsChildOf(*transform())) return true;
    return false;
}

// The list must not be empty, or the clamp gets an upper bound below its lower one. The clamp also
// rescues an index left beyond a shortened list: 5 with three waypoints becomes 2.
void Enemy::FollowRoute(Vector3 position) {
    const int n = static_cast<int>(Waypoints.size());
    waypoint_ = std::clamp(waypoint_, 0, n - 1);
    // A waypoint that is gone is skipped; with none left the animal stays on its last target.
    for (int tries = 0; tries < n; ++tries) {
        const platform::Transform* w = Waypoints[size_t(waypoint_)].get();
        if (w) {
            const Vector3 at = w->position();
            const float dx = at.x - position.x, dz = at.z - position.z;
            // Height is ignored and squares are compared. With a reach of 3, offsets of 2 and 2
            // give 8 against 9, so the waypoint counts as reached and the next is tried.
            if (dx * dx + dz * dz > WaypointReach * WaypointReach) {
                targetPosition = at;
                return;
            }
        }
        waypoint_ = (waypoint_ + 1) % n;
    }
}

void Enemy::Update() {
    const float dt = platform::Time::deltaTime;
    platform::Transform* t = transform();
    const Vector3 pos = t->position();
    // The timer counts updates, not seconds: 300 lasts about five seconds at 60 updates a second.
    // On a route it only redraws the state, as FollowRoute sets the target.
    if (timethink <= 0) {
        if (Waypoints.empty())
            targetPosition = Vector3(static_cast<float>(platform::Random::Range(-200, 200)), 0.f,
                                     static_cast<float>(platform::Random::Range(-200, 200)));
        timethink = platform::Random::Range(100, 500);
        state_ = platform::Random::Range(0, 2);
    } else {
        --timethink;
    }
    if (!Waypoints.empty()) FollowRoute(pos);
    isGrounded = GroundCheck();
    // Levelling the target with the animal keeps the direction horizontal, so the body turns
    // without pitching.
    targetPosition.y = pos.y;
    const Vector3 to = targetPosition - pos;
    // Normalizing a zero vector would give NaN, so an animal standing on its target gets no
    // direction and keeps its rotation.
    const Vector3 dir = glm::length(to) > 1e-6f ? glm::normalize(to) : Vector3(0.f);
    if (glm::length(dir) > 0.f)
        t->SetRotation(platform::Slerp(t->rotation(), platform::LookRotation(dir), dt * 5.f));
    if (state_ == 0) {
        CrossFade(RunPose);
        moveDirection_ = platform::Lerp(moveDirection_, dir, dt * Slip);
    } else {
        CrossFade(IdlePose);
        moveDirection_ = Vector3(0.f);
    }
    // Set after the blend, so Slip never softens the fall. Speed scales it too: a fallvelocity of
    // -3 at Speed 2 drops 0.12 in 0.02 seconds.
    moveDirection_.y = fallvelocity;
    const Vector3 delta = moveDirection_ * Speed * dt;
    if (characterController) characterController->Move(delta);
    else t->SetPosition(pos + delta);
    if (!isGrounded) fallvelocity += GravityMult * -90.f * dt;
}

}  // namespace game
