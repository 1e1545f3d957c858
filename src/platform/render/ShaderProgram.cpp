/*
 * Turns a pair of GLSL sources into a linked program ready to draw with. build adds the defines to
 * both stages, compiles, links, then has locate look up the uniforms and assign the texture units.
 * On failure the error names the stage and id ends up 0.
 */
#include "platform/render/ShaderProgram.h"

namespace platform {

namespace {

// Writes the log only on failure, cut to what fits the buffer.
bool compile(GLuint shader, const char* src, std::string& log) {
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[4096];
    glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
    log = buf;
  }
  return ok != 0;
}

}  // namespace

bool ShaderProgram::build(const char* name, const char* vs, const char* fs, std::string& error, int quality,
                          const char* defines) {
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  std::string log;
  std::string frag = fs;
  const std::string define = "#define WS_QUALITY " + std::to_string(quality) + "\n" + defines;
  // GLSL wants #version ahead of everything but comments and blank space, so the defines go after
  // the first newline. Non-empty defines must end in a newline themselves, or the last one would
  // run into the next source line.
  frag.insert(frag.find('\n') + 1, define);
  std::string vert = vs;
  vert.insert(vert.find('\n') + 1, define);
  bool ok = compile(v, vert.c_str(), log);
  if (!ok) error = std::string("shader ") + name + ": vertex stage: " + log;
  // The fragment stage is compiled only if the vertex stage passed, so the error reports the first
  // failure.
  if (ok && !(ok = compile(f, frag.c_str(), log))) error = std::string("shader ") + name + ": fragment stage: " + log;
  if (ok) {
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
      char buf[4096];
      glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
      error = std::string("shader ") + name + ": link: " + buf;
      ok = false;
    }
  }
  // Shaders still attached to a program are only marked here and go away with it; unattached ones
  // are freed at once.
  glDeleteShader(v);
  glDeleteShader(f);
  if (ok) locate();
  if (!ok && id) {
    glDeleteProgram(id);
    id = 0;
  }
  return ok;
}

// A uniform the program lacks or the linker dropped gets -1, which glUniform calls ignore, so one
// list serves every shader.
void ShaderProgram::locate() {
  auto l = [&](const char* n) { return glGetUniformLocation(id, n); };
  viewProj = l("u_viewProj"), cameraPos = l("u_cameraPos"), fogOn = l("u_fogOn");
  fogDensity = l("u_fogDensity"), fogColor = l("u_fogColor"), toSun = l("u_toSun");
  sunColor = l("u_sunColor"), ambient = l("u_ambient"), quality = l("u_quality"), time = l("u_time");
  shadowOn = l("u_shadowOn"), shadowMatrix = l("u_shadowMatrix"), color = l("u_color");
  glossiness = l("u_glossiness"), emission = l("u_emission"), brightness = l("u_brightness");
  distortion = l("u_distortion"), waveSpeed = l("u_waveSpeed"), waveScale = l("u_waveScale");
  deepColor = l("u_deepColor"), reflectivity = l("u_reflectivity");
  reflectColor = l("u_reflectColor"), invViewProjRot = l("u_invViewProjRot"), tint = l("u_tint");
  exposure = l("u_exposure"), add = l("u_add"), additive = l("u_additive"), proj = l("u_proj");
  toneMap = l("u_toneMap"), toneExposure = l("u_toneExposure"), terrainSize = l("u_terrainSize");
  detailScale = l("u_detailScale"), dryColor = l("u_dryColor"), packedBump = l("u_packedBump");
  grassColor = l("u_grassColor"), dirtColor = l("u_dirtColor"), rockColor = l("u_rockColor");
  joints = l("u_joints[0]");
  // glUniform1i writes to the program in use, so it must be bound first; it stays bound
  // afterwards. Sampler units are program state and last until changed, so setting them once per
  // link is enough.
  glUseProgram(id);
  glUniform1i(l("u_mainTex"), kUnitMain);
  glUniform1i(l("u_tex"), kUnitMain);
  glUniform1i(l("u_reflectionTex"), kUnitReflection);
  glUniform1i(l("u_cube"), kUnitCube);
  glUniform1i(l("u_shadowMap"), kUnitShadow);
  glUniform1i(l("u_dirtTex"), kUnitDirt);
  glUniform1i(l("u_rockTex"), kUnitRock);
  glUniform1i(l("u_bumpTex"), kUnitBump);
  glUniform1i(l("u_maskTex"), kUnitMask);
  glUniform1i(l("u_detailTex"), kUnitDetail);
}

}  // namespace platform
