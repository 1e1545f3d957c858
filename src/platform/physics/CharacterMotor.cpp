#include "platform/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/CharacterMover.h"

namespace platform {

float CharacterMotor::MaxSpeedInDirection(glm::vec3 direction) const {
    direction.y = 0.0f;
    const float len = glm::length(direction);
    if (len < 1.0e-6f) return 0.0f;
    const glm::vec3 local = glm::inverse(rotation) * (direction / len);
    const float a = maxSidewaysSpeed;
    const float b = local.z >= 0.0f ? maxForwardSpeed : maxBackwardsSpeed;
    // Radius of the ellipse x^2/a^2 + z^2/b^2 = 1 along (local.x, local.z).
    const float dx = local.x, dz = local.z;
    const float den = std::sqrt(b * b * dx * dx + a * a * dz * dz);
    return den > 0.0f ? a * b / den : 0.0f;
}

glm::vec3 CharacterMotor::Velocity() const { return mover_.Velocity(); }

void CharacterMotor::Update(float dt) {
    if (!(dt > 0.0f)) return;
    const float boost = std::max(0.0f, boostMults);

    // Horizontal: accelerate toward the wanted velocity, capped per frame.
    glm::vec3 wish(0.0f);
    if (canControl) {
        glm::vec3 dir = inputMoveDirection;
        dir.y = 0.0f;
        const float len = glm::length(dir);
        if (len > 1.0f) dir /= len;
        if (len > 1.0e-6f) wish = dir * MaxSpeedInDirection(dir) * boost;
    }
    glm::vec3 horizontal(velocity_.x, 0.0f, velocity_.z);
    const float accel = (grounded_ ? maxGroundAcceleration : maxAirAcceleration) * boost;
    const glm::vec3 change = wish - horizontal;
    const float changeLen = glm::length(change);
    const float maxChange = accel * dt;
    horizontal += changeLen > maxChange ? change * (maxChange / changeLen) : change;

    // Vertical: gravity, a ground stick, and the jump.
    float vy = velocity_.y;
    if (grounded_) vy = -groundStickSpeed;
    vy -= gravity * dt;
    vy = std::max(vy, -maxFallSpeed);
    if (!inputJump) jumpHeld_ = false;
    if (grounded_ && jumpEnabled && canControl && inputJump && !jumpHeld_) {
        vy = std::sqrt(2.0f * gravity * std::max(0.0f, jumpHeight));
        jumping_ = true;
        jumpHeld_ = true;
    }

    const glm::vec3 wanted(horizontal.x, vy, horizontal.z);
    const uint32_t flags = mover_.Move(wanted * dt, dt);
    const glm::vec3 actual = mover_.Velocity();

    grounded_ = (flags & kCollidedBelow) != 0;
    // Keep what actually happened sideways (walls eat speed), and what we asked for vertically
    // unless a ceiling or the ground stopped it.
    // Walls may take speed away but nothing adds any: a push out of something that moved into the
    // capsule, divided by a tiny step (slow motion, a frozen world), is no speed to keep.
    glm::vec3 sideways(actual.x, 0.0f, actual.z);
    const float asked = glm::length(horizontal);
    const float got = glm::length(sideways);
    if (got > asked) sideways = got > 0.0f ? sideways * (asked / got) : sideways;
    velocity_.x = sideways.x;
    velocity_.z = sideways.z;
    velocity_.y = vy;
    if ((flags & kCollidedAbove) && velocity_.y > 0.0f) velocity_.y = 0.0f;
    if (grounded_) {
        velocity_.y = std::min(velocity_.y, 0.0f);
        if (vy <= 0.0f) jumping_ = false;
    }
}

}  // namespace platform
