/*
 * Pairs shader sources with the defines that turn on skinning, sends a joint palette to the bound
 * program, and deletes the built programs; nothing compiles until a set's `get` is called.
 */
#include "platform/render/SkinnedPrograms.h"

#include <algorithm>

#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderSources.h"

namespace platform {

namespace {
// The vertex stage's palette (u_joints) holds this many.
static_assert(kMaxSkinJoints == 16);
constexpr const char* kSkinned = "#define WS_SKINNED 1\n";
}  // namespace

SkinnedPrograms::SkinnedPrograms()
    : lit{"lit (skinned)", shader_src::kLitVertex, shader_src::kLitFragment, kSkinned},
      litMatte{"lit (skinned)", shader_src::kLitVertex, shader_src::kLitFragment,
               "#define WS_VERTEX_SPECULAR 1\n#define WS_SKINNED 1\n"},
      cutout{"cutout (skinned)", shader_src::kLitVertex, shader_src::kCutoutFragment, kSkinned},
      unlit{"unlit (skinned)", shader_src::kLitVertex, shader_src::kUnlitFragment, kSkinned},
      thermal{"thermal (skinned)", shader_src::kMeshVertex, shader_src::kThermalFragment, kSkinned},
      shadow{"shadow (skinned)", shader_src::kMeshVertex, shader_src::kShadowFragment, kSkinned} {}

void SkinnedPrograms::upload(const ShaderProgram& program, std::span<const glm::mat4> palette) {
  // A negative location means the program has no palette uniform. The count is then cut to
  // kMaxSkinJoints, so 20 matrices send 16 and the rest are ignored.
  if (program.joints < 0 || palette.empty()) return;
  const auto n = static_cast<GLsizei>(std::min<std::size_t>(palette.size(), kMaxSkinJoints));
  glUniformMatrix4fv(program.joints, n, GL_FALSE, &palette[0][0][0]);
}

void SkinnedPrograms::destroy() {
  for (ShaderVariants* set : {&lit, &litMatte, &cutout, &unlit, &thermal, &shadow})
    for (ShaderProgram& p : set->byQuality)
      if (p.id) {
        glDeleteProgram(p.id);
        // Zeroing the id makes a second destroy skip it and lets `get` build the program again if
        // asked.
        p.id = 0;
      }
}

}  // namespace platform
