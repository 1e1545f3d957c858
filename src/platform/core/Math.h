/*
 * Supplies the vocabulary of vectors, rotations, colours and scalar helpers, with GLM types
 * underneath. Angles are in degrees throughout, and Deg2Rad and Rad2Deg convert where a radian
 * function is called. The scalar angle helpers build on one another: Repeat wraps a value,
 * DeltaAngle turns that into the shortest signed turn, and the interpolating and stepping versions
 * add that turn to the current angle.
 */
#pragma once
// Maths types and helpers of the world: metres, seconds, left-handed (+X right, +Y up, +Z forward).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Opaque black by default. Comparison is exact on the floats, and components are not clamped, so
// values above 1 are kept.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 255 to exactly 1 and 128 to about 0.502.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The left and top-of-range edges differ: with x = 10 and width = 5, 10 is inside and 15 is
    // not. Adjoining rectangles therefore never share a point, and a zero width contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

namespace Vec {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec

// The constructor takes w first, so this is w = 1 with no vector part.
inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Euler degrees (x pitch, y yaw, z roll), applied roll, then pitch, then yaw: q = qY * qX * qZ.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
// Reads the angles back, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two directions, in [0, 180].
float Angle(Vector3 from, Vector3 to);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
inline float Magnitude(Vector3 v) { return glm::length(v); }
inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
Vector3 Normalized(Vector3 v);  // zero stays zero

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Infinity = INFINITY;
// A NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works in either direction: 15 lies at 0.5 both from 10 to 20 and from 20 to 10. Equal ends give
// 0 rather than a division by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// floor rounds down, so negatives wrap upward: Repeat(-30, 360) is 330. The clamp absorbs rounding
// at the ends; length has to be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
// Rises to length and falls back over a period of twice the length: t = 7 with length 5 gives 5 -
// |7 - 5| = 3.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20. An
    // exact half turn stays +180.
    float d = Repeat(target - current, 360.f);
    return d > 180.f ? d - 360.f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// A negative maxDelta moves the value away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The target is restated as current + d so that the step takes the short way round. From 350
    // toward 10 by 15 this gives 365, unwrapped.
    return MoveTowards(current, current + d, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
// Zero counts as positive.
inline float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and never drops below 8e-6,
    // so values near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.f);
}
// Critically damped smoothing toward a target (velocity is carried between calls).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
}  // namespace Mathf

}  // namespace platform
