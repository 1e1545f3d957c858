#pragma once
// One linked program of the renderer's shaders and where its uniforms are (inside render/ only).
#include <cstdint>
#include <string>

#include <epoxy/gl.h>

namespace platform {

// Texture units shared by every program.
inline constexpr GLint kUnitMain = 0;
inline constexpr GLint kUnitReflection = 1;
inline constexpr GLint kUnitCube = 2;
inline constexpr GLint kUnitDirt = 3;
inline constexpr GLint kUnitRock = 4;
inline constexpr GLint kUnitBump = 5;
inline constexpr GLint kUnitMask = 6;
inline constexpr GLint kUnitShadow = 7;
inline constexpr GLint kUnitDetail = 8;

struct ShaderProgram {
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, fogOn = -1, fogDensity = -1, fogColor = -1;
  GLint toSun = -1, sunColor = -1, ambient = -1, quality = -1, time = -1;
  GLint shadowOn = -1, shadowMatrix = -1;
  GLint color = -1, glossiness = -1, emission = -1, brightness = -1;
  GLint distortion = -1, waveSpeed = -1, waveScale = -1, reflectColor = -1, deepColor = -1, reflectivity = -1;
  GLint invViewProjRot = -1, tint = -1, exposure = -1, add = -1, additive = -1, proj = -1;
  GLint toneMap = -1, toneExposure = -1, terrainSize = -1, detailScale = -1, dryColor = -1, packedBump = -1;
  GLint grassColor = -1, dirtColor = -1, rockColor = -1, joints = -1;
  std::uint64_t serial = 0;  // frame uniforms last set for this camera/environment serial


  // Compiles both stages with WS_QUALITY (the quality level they are built for) and `defines`
  // right after their version line, links them and finds the uniforms; false with `error` set.
  bool build(const char* name, const char* vertex, const char* fragment, std::string& error, int quality = 3,
             const char* defines = "");

 private:
  void locate();
};

}  // namespace platform
