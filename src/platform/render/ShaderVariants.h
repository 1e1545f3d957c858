#pragma once
// A shader built once per quality level, on first use: a software rasterizer runs both sides of a
// branch, so what a level leaves out is compiled out (inside render/ only).
#include <array>
#include <string>

#include "platform/render/ShaderProgram.h"

namespace platform {

inline constexpr int kQualityLevels = 6;

struct ShaderVariants {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* defines = "";
  std::array<ShaderProgram, kQualityLevels> byQuality{};
  std::array<bool, kQualityLevels> failed{};

  // The program of a level (clamped to the levels there are), built on first use; null when it does
  // not build, with `error` set the first time.
  ShaderProgram* get(int quality, std::string& error);
};

}  // namespace platform
