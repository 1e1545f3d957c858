// The landscape's shading paths on small fixtures: the ground's blend by slope and mask, its packed
// bumps, the aerial haze, the filmic tone curve, and distance levels of detail switching per camera.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Projection.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "support/BlackEye.h"
#include "support/GpuScene.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;
using wildscope::testing::BlackEye;
using render_test::RenderFixture;

class LandscapeShading : public RenderFixture {
 protected:
  TextureHandle solid(glm::u8vec4 c) {
    RenderImage img;
    img.width = img.height = 2;
    for (int i = 0; i < 4; ++i) img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
    return r().createTexture(img);
  }
  // Draws one square facing the camera head-on along +Z at `distance`, with vertex normal `n`. The
  // square is four quarters meeting at the centre, so what a shader works out per vertex is exact
  // at the pixel looked at.
  glm::u8vec4 centreOf(const Material& mat, glm::vec3 n, const Environment& env, float distance = 5.0f,
                       glm::vec3 look = {0, 0, 1}) {
    RenderMeshData quad;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), look)) * (distance / 2);
    const glm::vec3 up = glm::vec3(0, 1, 0) * (distance / 2);
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f}) render_test::addQuad(quad, look * distance + right * sx + up * sy, n, right, up);
    const MeshHandle mesh = r().createMesh(quad, "square");
    r().beginFrame();
    r().setEnvironment(env);
    CameraSetup cam;
    cam.background = {0, 0, 0, 1};
    cam.view = glm::lookAtLH(glm::vec3(0), look, glm::vec3(0, 1, 0));
    cam.projection = perspectiveProjection(40.0f, float(kWidth) / kHeight, 0.3f, 5000.0f);
    r().beginCamera(cam);
    r().drawMesh(mesh, 0, mat, glm::mat4(1.0f));
    r().endCamera();
    const ImageRgba8 img = r().readPixels(RenderTarget::screen());
    r().destroy(mesh);
    return img.at(kWidth / 2, kHeight / 2);
  }
  // Plain light: ambient 1 and no sun, so a surface shows its texture's colour.
  static Environment flatLight() {
    Environment env;
    env.ambient = glm::vec3(1.0f);
    env.sunColor = glm::vec3(0.0f);
    env.quality = 3;
    return env;
  }
};

// Steep ground turns to rock, footpaths and the shore to dirt, dry ground to the paler meadow.
TEST_F(LandscapeShading, GroundBlendsBySlopeAndMask) {
  const glm::u8vec4 grass(40, 160, 40, 255), dirt(150, 100, 50, 255), rock(128, 128, 128, 255);
  Material ground("terrain");
  ground.setTexture("_MainTex", solid(grass));
  ground.setTexture("_DirtTex", solid(dirt));
  ground.setTexture("_RockTex", solid(rock));
  ground.setFloat("_TerrainSize", 100.0f);
  ground.setColor("_DryColor", {1.5f, 1.0f, 0.5f, 1});
  const glm::vec3 flat = glm::normalize(glm::vec3(0, 1, -0.01f));
  const glm::vec3 steep = glm::normalize(glm::vec3(0, 0.5f, -1));  // about 63 degrees
  struct Case {
    const char* what;
    glm::u8vec4 mask;  // moisture, path, shore
    glm::vec3 normal;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {"moist flat ground is grass", {255, 0, 0, 255}, flat, glm::vec4(grass) / 255.0f},
      {"dry flat ground is meadow", {0, 0, 0, 255}, flat, glm::vec4(60, 160, 20, 255) / 255.0f},
      {"a footpath is dirt", {255, 255, 0, 255}, flat, glm::vec4(dirt) / 255.0f},
      {"the shore is dirt", {255, 0, 255, 255}, flat, glm::vec4(dirt) / 255.0f},
      {"a steep slope is rock", {255, 0, 0, 255}, steep, glm::vec4(rock) / 255.0f},
  };
  // The same ground baked into one grain texture (each ground at its mean's brightness) and mean
  // colours, as the generator writes it.
  Material baked = ground;
  baked.setTexture("_DetailTex", solid({128, 128, 128, 128}));
  baked.setColor("_GrassColor", glm::vec4(grass) / 255.0f);
  baked.setColor("_DirtColor", glm::vec4(dirt) / 255.0f);
  baked.setColor("_RockColor", glm::vec4(rock) / 255.0f);
  // The default level blends in its own path (weights from the vertex stage), the baked ground at
  // the default level and below; 4 keeps the rich one.
  for (const int quality : {1, 3, 4})
    for (Material* mat : {&ground, &baked})
      for (const Case& c : cases) {
        mat->setTexture("_MaskTex", solid(c.mask));
        Environment env = flatLight();
        env.quality = quality;
        const glm::u8vec4 px = centreOf(*mat, c.normal, env);
        EXPECT_TRUE(near(px, c.expected, 0.04f))
            << c.what << " at quality " << quality << (mat == &baked ? ", baked" : "") << ": " << px;
      }
}

// The mask is read where the ground lies over the map: a footpath one mask column wide shows on the
// ground over it and not beside it, in the baked ground and the blended one alike.
TEST_F(LandscapeShading, GroundReadsTheMaskWhereItLies) {
  const glm::u8vec4 grass(40, 160, 40, 255), dirt(150, 100, 50, 255);
  for (const bool bake : {false, true}) {
    Material ground("terrain");
    ground.setTexture("_MainTex", solid(grass));
    ground.setTexture("_DirtTex", solid(dirt));
    if (bake) {
      ground.setTexture("_DetailTex", solid({128, 128, 128, 128}));
      ground.setColor("_GrassColor", glm::vec4(grass) / 255.0f);
      ground.setColor("_DirtColor", glm::vec4(dirt) / 255.0f);
    }
    // 4 x 4 texels over 8 m: the third column (5 to 6 m east) is path, the rest moist grass.
    RenderImage mask;
    mask.width = mask.height = 4;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) mask.pixels.insert(mask.pixels.end(), {255, std::uint8_t(x == 2 ? 255 : 0), 0, 255});
    ground.setTexture("_MaskTex", r().createTexture(mask));
    ground.setFloat("_TerrainSize", 8.0f);
    // The square 5 m east of the eye, facing it: over the path's column.
    const glm::u8vec4 px = centreOf(ground, glm::normalize(glm::vec3(-0.01f, 1, 0)), flatLight(), 5.0f, {1, 0, 0});
    EXPECT_TRUE(near(px, glm::vec4(dirt) / 255.0f, 0.06f)) << (bake ? "baked: " : "blended: ") << px;
  }
}

// At the default level the bumps come from the alpha of the grass (x) and dirt (y) when the
// material says they are packed there; otherwise, and at the levels with their own normal map,
// the alpha leaves the light alone.
TEST_F(LandscapeShading, PackedBumpsTiltTheLightOnlyWhereTheMaterialPacksThem) {
  Environment env;
  env.ambient = glm::vec3(0.1f);
  env.sunColor = glm::vec3(1.0f);
  env.sunDirection = {-1, -1, 0};  // the sun stands up and toward +x
  const glm::vec3 up = glm::normalize(glm::vec3(0, 1, -0.01f));
  auto shade = [&](std::uint8_t grassAlpha, bool packed, int quality) {
    Material ground("terrain");
    ground.setTexture("_MainTex", solid({128, 128, 128, grassAlpha}));
    ground.setTexture("_DirtTex", solid({128, 128, 128, 128}));
    ground.setTexture("_MaskTex", solid({255, 0, 0, 255}));
    if (packed) ground.setFloat("_PackedBump", 1.0f);
    env.quality = quality;
    return luminance(centreOf(ground, up, env));
  };
  const float flat = shade(128, false, 3);
  EXPECT_GT(shade(255, true, 3), flat + 10.0f) << "a bump leaning to the sun is brighter";
  EXPECT_LT(shade(0, true, 3), flat - 10.0f) << "a bump leaning away is darker";
  EXPECT_NEAR(shade(255, false, 3), flat, 2.0f) << "unpacked alpha is no bump";
  EXPECT_NEAR(shade(255, true, 4), shade(128, true, 4), 2.0f) << "level 4 reads the normal map";
}

// Without the filmic look far ground takes the fog colour exactly. With it the haze is aerial: far
// off it turns from the scene's murk toward the sky light (lighter, bluer) and brightens toward
// the sun.
TEST_F(LandscapeShading, HazeTurnsTowardTheSkyFarOffAndBrightensTowardTheSun) {
  Material lit("lit");
  lit.setColor("_Color", {0.2f, 0.4f, 0.2f, 1});
  Environment env = flatLight();
  env.fog = true;
  env.fogDensity = 0.01f;
  env.fogColor = {0.25f, 0.14f, 0.01f, 1};  // a brown murk
  env.sunColor = glm::vec3(1.0f);
  env.sunDirection = {0, 0, -1};  // the light travels toward -Z: the sun stands at +Z
  const glm::vec3 towardSun(0, 0, 1), away(0, 0, -1);
  EXPECT_TRUE(near(centreOf(lit, -towardSun, env, 2000.0f, towardSun), env.fogColor, 0.02f));
  EXPECT_TRUE(near(centreOf(lit, -away, env, 2000.0f, away), env.fogColor, 0.02f));
  env.toneMapping = true;
  env.ambient = {0.3f, 0.35f, 0.45f};  // the sky's blue light
  const glm::u8vec4 sunward = centreOf(lit, -towardSun, env, 2000.0f, towardSun);
  const glm::u8vec4 sunless = centreOf(lit, -away, env, 2000.0f, away);
  EXPECT_GT(luminance(sunless), luminance(glm::u8vec4(glm::vec3(env.fogColor) * 255.0f, 255)) + 60.0f) << sunless;
  EXPECT_GT(int(sunless.b), int(sunless.r) + 30) << sunless;
  EXPECT_GT(luminance(sunward), luminance(sunless) + 25.0f) << sunward << " vs " << sunless;
}

// Hills at the map's edge, deep in the scene's fog, still show their light and shade through the
// haze with the filmic look on: a face toward the sun is brighter than one away from it. Near
// ground is as foggy as the scene asks; without the filmic look the fog is the plain law.
TEST_F(LandscapeShading, FarHillsKeepTheirLightAndShadeThroughTheHaze) {
  Material lit("lit"), ground("terrain");
  lit.setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  for (const char* tex : {"_MainTex", "_DirtTex", "_RockTex"}) ground.setTexture(tex, solid({128, 128, 128, 128}));
  ground.setTexture("_MaskTex", solid({255, 0, 0, 255}));
  Environment env;
  env.quality = 3;
  env.fog = true;
  env.fogDensity = 0.005f;
  env.fogColor = {0.25f, 0.14f, 0.01f, 1};
  env.ambient = {0.3f, 0.35f, 0.45f};
  env.sunColor = glm::vec3(1.0f);
  env.sunDirection = glm::normalize(glm::vec3(-1, -1, 0));  // the sun stands up and toward +x
  const glm::vec3 look(0, 0, 1);
  const glm::vec3 lit_side = glm::normalize(glm::vec3(1, 0.3f, -1)), shade_side = glm::normalize(glm::vec3(-1, 0.3f, -1));
  for (const Material* m : {&lit, &ground}) {
    env.toneMapping = true;
    const float sunny = luminance(centreOf(*m, lit_side, env, 600.0f, look));
    const float shaded = luminance(centreOf(*m, shade_side, env, 600.0f, look));
    EXPECT_GT(sunny, shaded + 20.0f) << m->shader();
    env.toneMapping = false;
    EXPECT_NEAR(luminance(centreOf(*m, lit_side, env, 600.0f, look)), luminance(centreOf(*m, shade_side, env, 600.0f, look)), 2.0f)
        << m->shader() << ": the plain law hides both";
  }
}

// Nearly matte surfaces (foliage, bark) keep their faint sheen at the default level, where it comes
// from the vertex stage, as bright as the richer level's per-pixel one; a glossless one has none.
TEST_F(LandscapeShading, MatteSurfacesKeepTheirSheenAtEveryLevelThatHasOne) {
  Environment env;
  env.ambient = glm::vec3(0.0f);
  env.sunDirection = {0, 0, 1};  // from behind the eye straight onto the square, which faces -Z
  for (const int quality : {1, 3, 4})
    for (const float gloss : {0.0f, 0.05f}) {
      Material leaf("lit");
      leaf.setColor("_Color", {0.2f, 0.2f, 0.2f, 1});
      leaf.setFloat("_Glossiness", gloss);
      env.quality = quality;
      const float sheen = quality >= 2 ? gloss : 0.0f;  // the highlight's peak, facing the half vector
      const glm::u8vec4 px = centreOf(leaf, {0, 0, -1}, env);
      EXPECT_TRUE(near(px, glm::vec4(glm::vec3(0.2f + sheen), 1), 0.01f)) << "quality " << quality << " gloss " << gloss << ": " << px;
    }
}

// The tone curve keeps order and rolls bright light off below white instead of clipping it.
TEST_F(LandscapeShading, ToneCurveRollsOffInsteadOfClipping) {
  Material lit("lit");
  lit.setColor("_Color", {0.8f, 0.8f, 0.8f, 1});
  Environment env;
  env.ambient = glm::vec3(0.0f);
  env.sunDirection = {0, 0, 1};  // straight onto the square, which faces -Z
  env.quality = 3;
  env.toneMapping = true;
  float last = -1.0f;
  for (float sun : {0.25f, 1.0f, 2.0f, 4.0f}) {
    env.sunColor = glm::vec3(sun);
    const glm::u8vec4 px = centreOf(lit, {0, 0, -1}, env);
    EXPECT_GT(luminance(px), last + 3.0f) << "sun " << sun << ": " << px;
    last = luminance(px);
  }
  EXPECT_LT(last, 252.0f) << "four suns still short of white";
  env.toneMapping = false;
  env.sunColor = glm::vec3(3.0f);
  EXPECT_GE(luminance(centreOf(lit, {0, 0, -1}, env)), 254.0f) << "without the curve it clips";
}

// ---- distance levels of detail through the render step ----------------------------------------

class LodScene : public wildscope::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterRenderTypes();
    RenderSettings::Reset();
    Screen::width = 64;
    Screen::height = 48;
  }
  MeshRenderer* Level(const std::string& name, const std::string& colour, float from, float to) {
    GameObject* go = Spawn(name);
    go->transform()->SetLocalScale({30, 30, 30});
    auto* mr = go->AddComponent<MeshRenderer>();
    std::string error;
    mr->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
    mr->materials = {{BuiltinMaterial("builtin/unlit#" + colour, error), "builtin/unlit#" + colour}};
    mr->minDrawDistance = from;
    mr->maxDrawDistance = to;
    return mr;
  }
};

class LodSceneGpu : public wildscope::testing::GpuScene<LodScene, 64, 48> {};

// One level draws at a time; a zoomed lens brings the near level back at the same distance.
TEST_F(LodSceneGpu, LevelsSwitchWithDistanceAndLens) {
  Level("Near", "ff0000", 0.0f, 50.0f);
  Level("Far", "0000ff", 50.0f, 0.0f);
  Camera* cam = BlackEye();
  struct Case {
    float distance, fov;
    glm::vec4 expected;
  };
  const Case cases[] = {{20.0f, 60.0f, {1, 0, 0, 1}}, {120.0f, 60.0f, {0, 0, 1, 1}}, {120.0f, 10.0f, {1, 0, 0, 1}}};
  for (const Case& c : cases) {
    cam->transform()->SetPosition({0, 0, -c.distance});
    cam->fieldOfView = c.fov;
    Step();
    const ImageRgba8 img = frame();
    const glm::u8vec4 px = img.at(img.width / 2, img.height / 2);
    const bool match = std::abs(px.r / 255.0f - c.expected.r) < 0.05f && std::abs(px.b / 255.0f - c.expected.b) < 0.05f;
    EXPECT_TRUE(match) << c.distance << " m at " << c.fov << " degrees: " << px;
    EXPECT_EQ(RenderSystem::Current()->lastFrame().visible, 1) << c.distance << " m at " << c.fov << " degrees";
  }
}

}  // namespace
