// Seeded randomness and noise with results that do not depend on the standard
// library's distributions, so the same seed gives the same content everywhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace contentgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float uniform() { return float(next() >> 40) / float(1ull << 24); }
  float range(float a, float b) { return a + (b - a) * uniform(); }
  // [a, b)
  int rangeInt(int a, int b) { return b <= a ? a : a + int(next() % uint64_t(b - a)); }
  // Sum of uniforms: a cheap bell curve in [-1, 1].
  float bell() { return (uniform() + uniform() + uniform()) / 1.5f - 1.0f; }

 private:
  uint64_t state_;
};

inline uint32_t hash3(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x27d4eb2du ^ uint32_t(x) * 0x85ebca6bu ^ uint32_t(y) * 0xc2b2ae35u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

inline float hashFloat(int x, int y, uint32_t seed) { return float(hash3(x, y, seed) >> 8) / float(1u << 24); }

// 2D value noise in [0, 1] with smooth interpolation.
inline float valueNoise(float x, float y, uint32_t seed) {
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  float a = hashFloat(xi, yi, seed), b = hashFloat(xi + 1, yi, seed);
  float c = hashFloat(xi, yi + 1, seed), d = hashFloat(xi + 1, yi + 1, seed);
  return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// Fractal sum of value noise in about [0, 1].
inline float fbm(float x, float y, int octaves, uint32_t seed, float lacunarity = 2.0f, float gain = 0.5f) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
    norm += amp;
    x *= lacunarity;
    y *= lacunarity;
    amp *= gain;
  }
  return sum / norm;
}

// Ridged fractal noise in [0, 1]: sharp crests.
inline float ridged(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    float n = 1.0f - std::fabs(valueNoise(x, y, seed + uint32_t(i) * 131u) * 2 - 1);
    sum += amp * n * n;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace contentgen
