#pragma once
// Seeded random numbers; tests set the seed.
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    // [a, b) for whole numbers (a when a >= b).
    static int Range(int a, int b);
    // [a, b] for floats.
    static float Range(float a, float b);
    static float value() { return Range(0.f, 1.f); }
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();

private:
    static std::mt19937& Engine();
};

}  // namespace platform
