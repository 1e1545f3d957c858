/*
 * Encodes float samples as a complete WAV file in memory: a 44-byte header, then two bytes per
 * sample.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  auto u32 = [&](uint32_t v) {
    // Shifting out the low byte first gives the little-endian order RIFF needs on any host.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  uint32_t data = uint32_t(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(uint16_t(int16_t(v)));
  }
  return out;
}

}  // namespace contentgen
