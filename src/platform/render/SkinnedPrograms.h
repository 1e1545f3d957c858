#pragma once
// The shaders a skinned mesh draws with: the mesh shaders built with WS_SKINNED, which blend a
// small joint palette per vertex (inside render/ only).
#include <span>

#include <glm/mat4x4.hpp>

#include "platform/render/ShaderVariants.h"

namespace platform {

struct SkinnedPrograms {
  ShaderVariants lit, litMatte, cutout, unlit, thermal, shadow;

  SkinnedPrograms();
  // Sets the palette of the program in use (as many joints as it has, at most kMaxSkinJoints).
  static void upload(const ShaderProgram& program, std::span<const glm::mat4> palette);
  void destroy();
};

}  // namespace platform
