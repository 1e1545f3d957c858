/*
 * Draws every random value from one shared generator, so a seed fixes the whole sequence across
 * callers. Shapes are sampled by drawing in the enclosing box and retrying.
 */
#include "platform/core/Random.h"

namespace platform {

std::mt19937& Random::Engine() {
    static std::mt19937 gen(12345u);
    return gen;
}

int Random::Range(int a, int b) {
    if (a >= b) return a;
    // The distribution includes both ends, hence b - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Engine());
}

float Random::Range(float a, float b) {
    // Equal bounds consume no draw.
    if (a == b) return a;
    if (a > b) std::swap(a, b);
    // Closed interval: draw in [0, 1] inclusive.
    uint32_t r = Engine()();
    float t = static_cast<float>(static_cast<double>(r) / 4294967295.0);
    return a + (b - a) * t;
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float l = glm::length(v);
        // Points too near the centre are redrawn, because dividing by their length is unreliable.
        if (l > 1e-4f) return v / l;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Quaternion Random::rotation() { return Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f)); }

}  // namespace platform
