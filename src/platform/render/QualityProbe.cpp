/*
 * Times a large ground quad drawn with the terrain shader and turns the milliseconds of one pass
 * into a quality level or a render scale. Choose does the GPU work: it builds throwaway resources,
 * draws one untimed pass, averages four timed ones and hands the mean to LevelFor. LevelFor and
 * RenderScaleFor are plain arithmetic on the constants below and need no renderer.
 */
#include "platform/render/QualityProbe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Projection.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// A gameplay frame at the default level costs about two full-screen ground passes; the other
// levels cost about these shares of it (per-vertex light up to soft shadows).
constexpr double kFramePerPass = 2.0;
// Indexed by quality level; entry 3 is 1.0 because Choose measures at level 3.
constexpr double kLevelShare[] = {0.6, 0.75, 0.9, 1.0, 1.5, 2.0};
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

TextureHandle noise(Renderer& r, std::uint32_t seed) {
  RenderImage img;
  img.width = img.height = 64;
  std::mt19937 rng(seed);
  for (int i = 0; i < 64 * 64; ++i) {
    const auto v = static_cast<std::uint8_t>(60 + rng() % 120);
    img.pixels.insert(img.pixels.end(), {v, v, v, v});
  }
  return r.createTexture(img);
}

}  // namespace

// Tries the dearest level first. A 5 ms pass foretells 20 ms at level 5, over the 16.67 ms budget,
// and 15 ms at level 4, so 4 is returned. A NaN fails the comparison at each level and gives 0.
int QualityProbe::LevelFor(double passMs) {
  for (int level = 5; level > 0; --level)
    if (passMs * kFramePerPass * kLevelShare[level] <= kFrameBudgetMs) return level;
  return 0;
}

// Cost goes with area, so each side shrinks by the square root: a 20 ms pass foretells 24 ms at
// level 0 and gives sqrt(16.67 / 24), about 0.83.
float QualityProbe::RenderScaleFor(double passMs) {
  const double frameMs = passMs * kFramePerPass * kLevelShare[0];
  if (!(frameMs > kFrameBudgetMs)) return 1.0f;  // a NaN measure keeps the full size too
  return static_cast<float>(std::max(0.5, std::sqrt(kFrameBudgetMs / frameMs)));
}

int QualityProbe::Choose(Renderer& r, double* passMs) {
  const glm::ivec2 size = r.targetSize(RenderTarget::screen());
  const RenderTextureHandle target = r.createRenderTexture(std::max(size.x, 16), std::max(size.y, 16));
  RenderMeshData ground;
  for (const glm::vec2 c : {glm::vec2(-200, -200), glm::vec2(-200, 200), glm::vec2(200, -200), glm::vec2(200, 200)}) {
    ground.positions.push_back({c.x, 0.0f, c.y});
    ground.normals.push_back({0.0f, 1.0f, 0.0f});
  }
  ground.indices = {0, 1, 2, 2, 1, 3};
  const MeshHandle mesh = r.createMesh(ground, "quality probe");
  const TextureHandle detail = noise(r, 3), mask = noise(r, 4);
  Material mat("terrain");
  mat.setTexture("_DetailTex", detail);
  mat.setTexture("_MaskTex", mask);
  mat.setFloat("_TerrainSize", 1200.0f);
  mat.setFloat("_PackedBump", 1.0f);

  // Put back after the timing, since pass() overwrites the renderer's environment.
  const Environment saved = r.environment();
  Environment env;
  env.quality = 3;
  env.fog = true;
  env.fogDensity = 0.005f;
  env.toneMapping = true;
  CameraSetup cam;
  cam.target = RenderTarget::of(target);
  cam.view = viewFromTransform({0, 1.7f, 0}, glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
  cam.projection = perspectiveProjection(60.0f, float(std::max(size.x, 16)) / float(std::max(size.y, 16)), 0.3f, 2000.0f);
  auto pass = [&] {
    r.beginFrame();
    r.setEnvironment(env);
    r.beginCamera(cam);
    r.drawMesh(mesh, 0, mat, glm::mat4(1.0f));
    r.endCamera();
    // Waits for the GPU to finish; otherwise the clock would mostly time the queuing of commands.
    glFinish();
  };
  pass();  // the shader variant is built on first use
  constexpr int kPasses = 4;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kPasses; ++i) pass();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kPasses;
  r.setEnvironment(saved);
  r.destroy(mesh);
  r.destroy(detail);
  r.destroy(mask);
  r.destroy(target);
  if (passMs) *passMs = ms;
  return LevelFor(ms);
}

}  // namespace platform
