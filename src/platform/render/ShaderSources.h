/*
 * Declares the shader source strings as extern constants, so including this adds no shader text
 * and the linker supplies the one definition of each. Both the pointers and the characters are
 * const, so includers can read a source but cannot swap or edit it at run time.
 */
#pragma once
// GLSL 330 core sources of the built-in shaders (internal to the renderer).

namespace platform::shader_src {

extern const char* const kMeshVertex;
extern const char* const kLitVertex;
extern const char* const kTerrainVertex;
extern const char* const kLitFragment;
extern const char* const kTerrainFragment;
extern const char* const kUnlitFragment;
extern const char* const kCutoutFragment;
extern const char* const kThermalFragment;
extern const char* const kWaterFragment;
extern const char* const kScopeLensFragment;
extern const char* const kErrorFragment;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyboxVertex;
extern const char* const kSkyboxFragment;
extern const char* const kTintFragment;
extern const char* const kDynamicVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::shader_src
