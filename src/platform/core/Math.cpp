/*
 * Builds and reads rotations and moves values toward targets, taking and returning degrees and
 * using radians only inside. Rotations come from single-axis turns or from a right/up/forward
 * basis, and EulerAngles undoes Euler. Inputs without a direction, such as a zero vector, get a
 * fixed answer instead of a division by zero. Nothing is kept between calls: the velocity in
 * SmoothDamp belongs to the caller.
 */
#include "platform/core/Math.h"

namespace platform {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float len = glm::length(axis);
    if (len <= 0.f) return IdentityRotation();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec::up) * AngleAxis(x, Vec::right) * AngleAxis(z, Vec::forward);
}

// fmod keeps the sign, so -90 stays -90 and becomes 270 after the addition. A tiny negative such
// as -1e-6 rounds to exactly 360 when 360 is added, and the last test turns that into 0.
static float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f) d -= 360.f;
    return d;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of q = qY * qX * qZ: the rotation matrix is R = Ry * Rx * Rz.
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];              // R(1,2) = -sin(x)
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = Mathf::Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
        z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // At a pitch of 90 only yaw minus roll can be recovered: Euler(90, 30, 10) reads back as
        // (90, 20, 0).
        z = 0.f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.f);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Normalized(forward);
    if (f == Vector3(0.f)) return IdentityRotation();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right axis will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec::right : Vec::forward, f);
        // Leaves the part of the chosen axis that is at right angles to f: looking straight up
        // gives right = (1, 0, 0).
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.f);
    // Gaps under about 0.16 degrees count as 0, so RotateTowards then lands on its target.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Returning the target itself makes arrival exact, so callers can compare for equality.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

namespace Mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715 = 0.3683 against 0.3679.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Caps the gap rather than the speed: maxSpeed 10 with smoothTime 0.5 treats a gap of 20 as 5.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step has reached or passed the real target from the side it started on; the
    // value then stops there with zero velocity.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0.f ? (out - original) / deltaTime : 0.f;
    }
    return out;
}
}  // namespace Mathf

}  // namespace platform
