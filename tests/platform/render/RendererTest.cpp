/*
 * Draws small scenes through the renderer that the fixture hands out as r(), reads the target back
 * and compares chosen pixels with colours worked out by hand. A frame runs in a fixed order:
 * beginFrame, environment, an optional shadow pass, cameras with their draws, then UI, then
 * readPixels. The tests find their pixels with project, which maps a world point through
 * projection times view to an image pixel, or with uiPixel, which takes UI coordinates. Image rows
 * count down from the top while UI y counts up from the bottom, so the two must not be mixed.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Font.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Projection.h"
#include "platform/render/QualityProbe.h"
#include "platform/render/Renderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderFixture.h"

namespace {

using namespace platform;
using render_test::RenderFixture;

// Set WILDSCOPE_RENDER_TEST_PNG to a folder to keep the pictures the tests look at.
void keep(const ImageRgba8& img, const std::string& name) {
  // getenv returns null when the variable is unset, so an ordinary run writes no pictures.
  const char* dir = std::getenv("WILDSCOPE_RENDER_TEST_PNG");
  if (!dir) return;
  std::string error;
  // The result and the error text are dropped on purpose here: a picture that can't be written
  // must not fail the test that drew it.
  writePng((std::filesystem::path(dir) / (name + ".png")).string(), img, error);
}

// Returns the view matrix and hands the projection back through proj, so callers must copy proj
// into the camera after this call, not before. The space is left-handed with +Y up and +Z ahead.
// The target must not lie straight above or below pos, or the up vector would be parallel to the
// view and the matrix degenerate.
glm::mat4 camera(glm::vec3 pos, glm::vec3 target, glm::mat4& proj, float aspect = 320.0f / 240.0f) {
  proj = perspectiveProjection(60.0f, aspect, 0.3f, 3000.0f);
  return glm::lookAtLH(pos, target, glm::vec3(0, 1, 0));
}

// Adds nothing to the fixture; it gives these tests their suite name.
class RendererTest : public RenderFixture {};

// The scene the game draws most: a lit object in fog, a HUD panel with text on top.
TEST_F(RendererTest, LitBoxInFogWithHudPanelAndText) {
  const glm::vec4 background(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec4 fogColor(0.55f, 0.62f, 0.70f, 1.0f);
  const glm::vec4 panelColor(0.10f, 0.20f, 0.80f, 1.0f);
  const glm::vec4 textColor(1.0f, 1.0f, 0.0f, 1.0f);

  MeshHandle box = r().createMesh(render_test::box({1, 1, 1}), "box");
  MeshHandle farWall = r().createMesh(render_test::wall(2000, 300), "far wall");
  // ASSERT and not EXPECT, because the rest of the test draws with these handles and would only
  // report follow-up failures.
  ASSERT_TRUE(box && farWall);

  std::string error;
  auto font = Font::loadDefault(error);
  ASSERT_TRUE(font) << error;

  Environment env;
  env.fog = true;
  // At the wall's 1500 m the density times the distance is 0.003 * 1500 = 4.5, enough for the fog
  // to hide the wall's green. At the box, some 6 m away, it is about 0.02 and the box keeps its
  // own colour.
  env.fogDensity = 0.003f;
  env.fogColor = fogColor;
  env.sunDirection = {0.0f, -0.2f, 1.0f};  // light travels to +Z: the -Z face is lit, the -X face is not
  env.sunColor = glm::vec3(1.0f);
  env.ambient = glm::vec3(0.15f);
  env.quality = 3;

  glm::mat4 proj;
  const glm::mat4 view = camera({-3.0f, 1.5f, -5.0f}, {0, 0, 0}, proj);
  CameraSetup cam;
  cam.clear = ClearMode::SolidColor;
  cam.background = background;
  cam.view = view;
  cam.projection = proj;

  Material lit("lit");
  lit.setColor("_Color", {0.8f, 0.3f, 0.2f, 1.0f});
  Material farMat("unlit");
  farMat.setColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});

  // In UI units from the bottom left, the panel covers x 10 to 210 and y 10 to 70, the text rect x
  // 20 to 200 and y 20 to 60. The 10 unit border between them is where the panel colour can be
  // sampled without hitting a glyph.
  const PixelRect panel{10, 10, 200, 60};
  const PixelRect textRect{20, 20, 180, 40};

  r().beginFrame();
  r().setEnvironment(env);
  r().beginCamera(cam);
  r().drawMesh(box, 0, lit, glm::mat4(1.0f));
  // Only the top of the screen sees the wall: it sits 1.5 km away, above the horizon.
  r().drawMesh(farWall, 0, farMat, glm::translate(glm::mat4(1.0f), glm::vec3(0, 400, 1500)));
  r().endCamera();
  // The UI pass comes after the camera has ended, so the panel and its text lie over the 3D
  // picture. Within the pass the order of calls decides too: the panel goes first or it would
  // cover the text.
  r().beginUi(RenderTarget::screen());
  r().drawUiRect(panel, panelColor);
  r().drawUiText(*font, "Deer 312 m", textRect, 24, textColor, TextAlign::MiddleCenter);
  r().endUi();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  keep(img, "lit_box_fog_hud");
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  // Must be the same product the camera drew with, or the projected points would miss the faces
  // they are meant to sample.
  const glm::mat4 vp = proj * view;
  // Far away: the fog colour, not the wall's green nor the background.
  const glm::ivec2 far = project(vp, {0, 160, 1500});
  // A negative row would lie above the image, where there is no pixel to read. The max with 2
  // below also keeps the sample off the two topmost rows.
  ASSERT_GE(far.y, 0);
  EXPECT_TRUE(near(img.at(far.x, std::max(far.y, 2)), fogColor)) << img.at(far.x, std::max(far.y, 2));
  // Nothing drawn: the solid background.
  EXPECT_TRUE(near(img.at(kWidth - 5, kHeight - 5), background)) << img.at(kWidth - 5, kHeight - 5);

  // The sunlit face is brighter than the face turned away; both are the box, not background.
  const glm::u8vec4 litFace = img.at(project(vp, {0, 0, -1}).x, project(vp, {0, 0, -1}).y);
  // The -X face gets no direct sun, because the light's direction has no X part. Ambient light
  // alone colours it, which is why the checks below ask for a red lean and not for an exact value.
  const glm::u8vec4 darkFace = img.at(project(vp, {-1, 0, 0}).x, project(vp, {-1, 0, 0}).y);
  EXPECT_GT(luminance(litFace), luminance(darkFace) + 40) << litFace << " vs " << darkFace;
  EXPECT_GT(darkFace.r, darkFace.b) << "shadowed face should still show the box's colour";
  EXPECT_FALSE(near(darkFace, background));

  // Panel colour inside the panel, away from the text.
  EXPECT_TRUE(near(uiPixel(img, 13, 13), panelColor)) << uiPixel(img, 13, 13);
  // Both samples sit in the panel's border: 13 is left of and below the text rect's 20, and (205,
  // 65) is past its right edge at 200 and its top at 60.
  EXPECT_TRUE(near(uiPixel(img, 205, 65), panelColor)) << uiPixel(img, 205, 65);

  // Text pixels: text colour inside the text rect, and nowhere outside it.
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::u8vec4 p = img.at(x, y);
      // The thresholds single out the text: the fog has a red of 0.55 * 255 = 140, the panel 26,
      // and the box is low in green. Glyph edges blended with the panel may fall short of 200 and
      // simply go uncounted.
      const bool yellow = p.r > 200 && p.g > 200 && p.b < 80;
      if (!yellow) continue;
      // Takes the pixel's centre and flips the row into UI space: in an image 240 high, row 239
      // becomes y = 0.5 and row 0 becomes 239.5.
      const glm::vec2 ui(x + 0.5f, img.height - 1 - y + 0.5f);
      (textRect.contains(ui) ? inside : outside)++;
    }
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);

  r().destroy(box);
  r().destroy(farWall);
  // Done while font still holds the object, so the renderer is told to let go of it before it goes
  // away at the end of the test.
  r().forgetFont(*font);
}

TEST_F(RendererTest, WaterSamplesRenderTextureAtScreenPosition) {
  RenderTextureHandle rt = r().createRenderTexture(64, 32);
  ASSERT_TRUE(rt);
  EXPECT_EQ(r().renderTextureSize(rt), glm::ivec2(64, 32));
  EXPECT_EQ(r().targetSize(RenderTarget::of(rt)), glm::ivec2(64, 32));
  EXPECT_EQ(r().textureSize(r().renderTextureColor(rt)), glm::ivec2(64, 32));

  // The "reflection": left half red, right half blue, drawn through a camera with a viewport.
  CameraSetup left;
  left.target = RenderTarget::of(rt);
  // A viewport is given in fractions of the target as x, y, width, height: half of 64 texels makes
  // columns 0 to 31 red and leaves 32 to 63 to the second camera. Its clear must stay inside its
  // own viewport, or the blue one would wipe out the red.
  left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
  left.background = {1, 0, 0, 1};
  CameraSetup right = left;
  right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  right.background = {0, 0, 1, 1};
  r().beginFrame();
  r().beginCamera(left);
  r().endCamera();
  r().beginCamera(right);
  r().endCamera();
  // Reading the texture on its own first tells a wrong reflection source apart from a wrong lookup
  // in the water shader below.
  const ImageRgba8 rtImg = r().readPixels(RenderTarget::of(rt));
  ASSERT_EQ(rtImg.width, 64);
  ASSERT_EQ(rtImg.height, 32);
  EXPECT_TRUE(near(rtImg.at(5, 5), {1, 0, 0, 1}));
  EXPECT_TRUE(near(rtImg.at(60, 28), {0, 0, 1, 1}));

  MeshHandle plane = r().createMesh(render_test::wall(10, 10));
  Material water("water");
  water.setTexture("_ReflectionTex", r().renderTextureColor(rt));
  water.setColor("_Color", {0.5f, 1.0f, 1.0f, 1.0f});
  // With no distortion the lookup lands exactly at the pixel's screen position, so the expected
  // colours can be stated without ripples.
  water.setFloat("_Distortion", 0.0f);
  glm::mat4 proj;
  CameraSetup cam;
  cam.view = camera({0, 0, -5}, {0, 0, 0}, proj);
  cam.projection = proj;
  cam.background = {0, 0, 0, 1};
  r().beginCamera(cam);
  r().drawMesh(plane, 0, water, glm::mat4(1.0f));
  r().endCamera();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  keep(img, "water_reflection");
  // Projective lookup: the left of the screen shows the left of the texture, tinted by _Color.
  EXPECT_TRUE(near(img.at(40, 120), {0.5f, 0, 0, 1}, 0.05f)) << img.at(40, 120);
  // The tint multiplies the sample: red (1, 0, 0) times (0.5, 1, 1) gives the (0.5, 0, 0) expected
  // on the left, while blue passes unchanged because its factor is 1.
  EXPECT_TRUE(near(img.at(280, 120), {0, 0, 1, 1}, 0.05f)) << img.at(280, 120);

  // The handle stays valid through a resize and reports the new size.
  EXPECT_TRUE(r().resizeRenderTexture(rt, 16, 8));
  EXPECT_EQ(r().renderTextureSize(rt), glm::ivec2(16, 8));
  r().destroy(rt);
  // A handle kept after destroy must answer with a zero size and an empty colour texture, not with
  // the old values. The water material still names the old texture here but is not drawn again.
  EXPECT_EQ(r().renderTextureSize(rt), glm::ivec2(0));
  EXPECT_FALSE(r().renderTextureColor(rt));
  r().destroy(plane);
}

TEST_F(RendererTest, ColorTintChangesTheImage) {
  CameraSetup cam;
  cam.background = {0.8f, 0.6f, 0.4f, 1.0f};
  r().beginFrame();
  r().beginCamera(cam);
  r().endCamera();
  const glm::u8vec4 before = r().readPixels(RenderTarget::screen()).at(100, 100);
  // The tint changes the target in place, so the untinted pixel has to be read before this call.
  // Each channel is multiplied and then offset: green 0.6 * 0.5 = 0.3, blue 0.4 * 0 + 0.25 = 0.25,
  // and red stays 0.8.
  r().applyColorTint(RenderTarget::screen(), {1.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.25f});
  const glm::u8vec4 after = r().readPixels(RenderTarget::screen()).at(100, 100);
  EXPECT_TRUE(near(before, {0.8f, 0.6f, 0.4f, 1}));
  EXPECT_TRUE(near(after, {0.8f, 0.3f, 0.25f, 1})) << after;
}

// At a render scale the screen's cameras and their tint draw into a smaller view that is stretched
// over the screen; the UI keeps the screen's own pixels. Back at 1 the view draws straight on it.
TEST_F(RendererTest, RenderScaleStretchesTheViewAndKeepsTheUiSharp) {
  const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  // Taken before the scale is lowered, as the base against which the smaller view's memory is
  // measured.
  const std::int64_t bytesAtFull = r().textureBytes();
  // Draws the same picture at a given scale: red left half, blue right half, a tint that halves
  // red and leaves blue alone, then one green UI pixel. The scale is set before beginFrame so that
  // the whole frame uses one size.
  auto frame = [&](float scale) {
    r().setRenderScale(scale);
    r().beginFrame();
    CameraSetup left;
    left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    left.background = red;
    CameraSetup right = left;
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.background = blue;
    r().beginCamera(left);
    r().endCamera();
    r().beginCamera(right);
    r().endCamera();
    r().applyColorTint(RenderTarget::screen(), {0.5f, 1.0f, 1.0f});
    r().beginUi(RenderTarget::screen());
    r().drawUiRect({11, 7, 1, 1}, green);  // one pixel of the screen
    r().endUi();
    return r().readPixels(RenderTarget::screen());
  };

  const ImageRgba8 half = frame(0.5f);
  keep(half, "render_scale_half");
  EXPECT_FLOAT_EQ(r().renderScale(), 0.5f);
  ASSERT_EQ(half.width, kWidth);
  ASSERT_EQ(half.height, kHeight);
  // The scaled view costs 8 bytes for each of its pixels. On a 320 by 240 screen that is 8 * 160 *
  // 120 = 153600 bytes on top of the base.
  EXPECT_EQ(r().textureBytes(), bytesAtFull + std::int64_t{8} * (kWidth / 2) * (kHeight / 2));
  EXPECT_TRUE(near(half.at(10, kHeight / 2), {0.5f, 0, 0, 1})) << half.at(10, kHeight / 2) << ": tinted in the view";
  EXPECT_TRUE(near(half.at(kWidth - 10, kHeight / 2), blue));
  // The seam between the halves, stretched from texels twice as wide, blends a quarter of the
  // other side into the pixel beside it.
  const glm::u8vec4 seam = half.at(kWidth / 2 - 1, kHeight / 2);
  // Column 159 has its centre at 159.5, which is 79.75 in the half-size view. That lies a quarter
  // of the way from the red texel centred at 79.5 to the blue one at 80.5, so blue is about 255 /
  // 4 = 64; the bounds 40 and 90 leave room for rounding.
  EXPECT_GT(seam.b, 40) << seam;
  EXPECT_LT(seam.b, 90) << seam;
  EXPECT_TRUE(near(uiPixel(half, 11, 7), green)) << uiPixel(half, 11, 7);
  // Had the UI been drawn into the half-size view, its single pixel would have been stretched over
  // its neighbours. They must still show the tinted red of the left half.
  for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
    EXPECT_TRUE(near(uiPixel(half, 11 + d.x, 7 + d.y), {0.5f, 0, 0, 1})) << "the UI pixel spreads to " << d.x << "," << d.y;

  const ImageRgba8 full = frame(1.0f);
  EXPECT_EQ(r().textureBytes(), bytesAtFull) << "the scaled view is let go at the full size";
  // Without stretching, the two columns beside the seam keep their pure colours, where the
  // half-scale frame blended them.
  EXPECT_TRUE(near(full.at(kWidth / 2 - 1, kHeight / 2), {0.5f, 0, 0, 1})) << full.at(kWidth / 2 - 1, kHeight / 2);
  EXPECT_TRUE(near(full.at(kWidth / 2, kHeight / 2), blue));
  EXPECT_TRUE(near(uiPixel(full, 11, 7), green));

  // 0.5 is the lower bound, so a request for 0.1 is raised to it and not refused.
  r().setRenderScale(0.1f);
  EXPECT_FLOAT_EQ(r().renderScale(), 0.5f) << "clamped";
  r().setRenderScale(1.0f);
}

TEST_F(RendererTest, SkyboxShowsTheFaceTheCameraLooksAt) {
  RenderCubemapData cube;
  // Six colours that differ clearly, so that a swapped or mirrored face can't pass for the right
  // one. The cases below pin the face order: +X, -X, +Y, -Y, +Z, -Z.
  const glm::u8vec4 colors[6] = {{255, 0, 0, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
                                 {255, 0, 255, 255}, {0, 0, 255, 255},   {255, 255, 0, 255}};
  for (int f = 0; f < 6; ++f) {
    cube.faces[f].width = cube.faces[f].height = 4;
    for (int i = 0; i < 16; ++i)
      cube.faces[f].pixels.insert(cube.faces[f].pixels.end(), {colors[f].r, colors[f].g, colors[f].b, 255});
  }
  CubemapHandle sky = r().createCubemap(cube, "test sky");
  ASSERT_TRUE(sky);
  Material skyMat("skybox");
  skyMat.setCubemap("_Tex", sky);

  struct Case {
    const char* name;
    glm::quat rotation;
    int face;
  };
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. A positive turn about X tips the view
  // down, which is why looking up needs -90.
  const Case cases[] = {
      {"forward +Z", glm::quat(1, 0, 0, 0), 4},
      {"yaw 90 to +X", glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0},
      {"yaw -90 to -X", glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)), 1},
      {"yaw 180 to -Z", glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), 5},
      {"pitch -90 up", glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), 2},
      {"pitch 90 down", glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 3},
  };
  for (const Case& c : cases) {
    CameraSetup cam;
    cam.clear = ClearMode::Skybox;
    // The camera holds only a pointer, so skyMat has to outlive the drawing.
    cam.skybox = &skyMat;
    // The camera stands away from the origin on purpose: a sky must depend on the direction alone,
    // and the expected faces take no account of the position.
    cam.view = viewFromTransform({5, 2, 1}, c.rotation);
    cam.projection = perspectiveProjection(60, 320.0f / 240.0f, 0.3f, 1000);
    r().beginFrame();
    r().beginCamera(cam);
    r().endCamera();
    // The centre pixel looks straight along the camera's axis and so hits the middle of a face,
    // far from its edges.
    const glm::u8vec4 p = r().readPixels(RenderTarget::screen()).at(160, 120);
    EXPECT_TRUE(near(p, toFloat(colors[c.face]))) << c.name << ": " << p;
  }
  r().destroy(sky);
}

TEST_F(RendererTest, UiFillModes) {
  // Two by two pixels of four bytes make the 16 bytes. White leaves the tint colour as it is, so
  // filled pixels come out pure red.
  TextureHandle white = r().createTexture({2, 2, std::vector<std::uint8_t>(16, 255)});
  ASSERT_TRUE(white);
  const PixelRect rect{100, 50, 100, 100};  // centre (150, 100)
  struct Case {
    const char* name;
    FillMode mode;
    float fill;
    glm::ivec2 filled, empty;
  };
  // The rect spans x 100 to 200 and y 50 to 150. Horizontal 0.5 fills up to x = 150 and vertical
  // 0.25 from the bottom up to y = 75. A radial quarter fills the upper right, where (180, 130)
  // lies; three quarters go on through the lower right and lower left and leave only the upper
  // left empty.
  const Case cases[] = {
      {"horizontal half", FillMode::Horizontal, 0.5f, {110, 100}, {190, 100}},
      {"vertical quarter", FillMode::Vertical, 0.25f, {150, 55}, {150, 140}},
      {"radial quarter from the top, clockwise", FillMode::Radial360, 0.25f, {180, 130}, {120, 130}},
      {"radial three quarters", FillMode::Radial360, 0.75f, {120, 70}, {120, 130}},
  };
  // Each case clears the screen to black again, so a fill left from the case before can't count as
  // filled.
  for (const Case& c : cases) {
    CameraSetup cam;
    cam.background = {0, 0, 0, 1};
    r().beginFrame();
    r().beginCamera(cam);
    r().endCamera();
    r().beginUi(RenderTarget::screen());
    r().drawUiImage(rect, white, {1, 0, 0, 1}, c.mode, c.fill);
    r().endUi();
    const ImageRgba8 img = r().readPixels(RenderTarget::screen());
    EXPECT_TRUE(near(uiPixel(img, c.filled.x, c.filled.y), {1, 0, 0, 1})) << c.name;
    EXPECT_TRUE(near(uiPixel(img, c.empty.x, c.empty.y), {0, 0, 0, 1})) << c.name;
  }
  r().destroy(white);
}

TEST_F(RendererTest, UiClipLimitsDrawing) {
  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  r().beginFrame();
  r().beginCamera(cam);
  r().endCamera();
  r().beginUi(RenderTarget::screen());
  // The green rect is 320 wide but the clip ends at x = 100, so x = 50 is painted and x = 150
  // keeps the background. The clip is popped before the UI pass ends, to match its push.
  r().pushUiClip({0, 0, 100, 240});
  r().drawUiRect({0, 0, 320, 240}, {0, 1, 0, 1});
  r().popUiClip();
  r().endUi();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  EXPECT_TRUE(near(uiPixel(img, 50, 100), {0, 1, 0, 1}));
  EXPECT_TRUE(near(uiPixel(img, 150, 100), {0, 0, 0, 1}));
}

// A rotation turns quads about the given centre until it is set back to 0.
TEST_F(RendererTest, UiRotationTurnsLaterQuadsAboutTheCentre) {
  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  r().beginFrame();
  r().beginCamera(cam);
  r().endCamera();
  r().beginUi(RenderTarget::screen());
  // The bar covers x 110 to 210 and y 110 to 130 as given. A quarter turn about (160, 120) puts it
  // at x 150 to 170 and y 70 to 170, so (160, 160) becomes green and (200, 120), inside the
  // unturned bar, stays black.
  r().setUiRotation(90.0f, {160, 120});
  r().drawUiRect({110, 110, 100, 20}, {0, 1, 0, 1});  // a wide bar through the centre, stood upright
  r().setUiRotation(0.0f, {0, 0});
  r().drawUiRect({10, 10, 40, 10}, {0, 0, 1, 1});
  r().endUi();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  EXPECT_TRUE(near(uiPixel(img, 160, 160), {0, 1, 0, 1})) << uiPixel(img, 160, 160);
  EXPECT_TRUE(near(uiPixel(img, 200, 120), {0, 0, 0, 1})) << uiPixel(img, 200, 120);
  EXPECT_TRUE(near(uiPixel(img, 45, 15), {0, 0, 1, 1})) << "unrotated again";
}

// Instancing, line ribbons and particles all reach the screen where they are placed.
TEST_F(RendererTest, InstancedLinesAndParticles) {
  MeshHandle cube = r().createMesh(render_test::box({0.5f, 0.5f, 0.5f}));
  Material red("unlit");
  red.setColor("_Color", {1, 0, 0, 1});
  glm::mat4 proj;
  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  cam.view = camera({0, 0, -10}, {0, 0, 0}, proj);
  cam.projection = proj;
  const glm::mat4 vp = proj * cam.view;
  // The x positions differ between instances, so a draw that used one matrix for them all would
  // leave two of the three spots black.
  const std::vector<glm::mat4> models = {glm::translate(glm::mat4(1), glm::vec3(-4, 2, 0)),
                                         glm::translate(glm::mat4(1), glm::vec3(0, 2, 0)),
                                         glm::translate(glm::mat4(1), glm::vec3(4, 2, 0))};
  // The ribbon is 0.4 wide around y = -1, so it reaches from -1.2 to -0.8. The sample at y = -1.6
  // must therefore miss it.
  const std::vector<LinePoint> line = {{{-5, -1, 0}, 0.4f, {0, 1, 0, 1}}, {{5, -1, 0}, 0.4f, {0, 1, 0, 1}}};
  const std::vector<Particle> particles = {{{0, -3, 0}, 1.0f, {0, 0, 1, 1}}};
  Material lineMat("particles");
  Material additive("particles");
  additive.setFloat("_Additive", 1.0f);

  r().beginFrame();
  r().beginCamera(cam);
  r().drawMeshInstanced(cube, 0, red, models);
  r().drawLine(line, lineMat);
  r().drawParticles(particles, additive);
  r().drawParticles(particles, additive);  // additive twice still saturates blue, never adds red/green
  r().endCamera();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  keep(img, "instanced_lines_particles");
  for (const glm::mat4& m : models) {
    const glm::ivec2 p = project(vp, glm::vec3(m[3]));
    EXPECT_TRUE(near(img.at(p.x, p.y), {1, 0, 0, 1})) << img.at(p.x, p.y);
  }
  const glm::ivec2 onLine = project(vp, {2.5f, -1, 0});
  EXPECT_TRUE(near(img.at(onLine.x, onLine.y), {0, 1, 0, 1})) << img.at(onLine.x, onLine.y);
  const glm::ivec2 offLine = project(vp, {2.5f, -1.6f, 0});
  EXPECT_TRUE(near(img.at(offLine.x, offLine.y), {0, 0, 0, 1})) << img.at(offLine.x, offLine.y);
  const glm::ivec2 spark = project(vp, {0, -3, 0});
  EXPECT_TRUE(near(img.at(spark.x, spark.y), {0, 0, 1, 1})) << img.at(spark.x, spark.y);
  // The instanced batch, the ribbon and the two particle draws add up to at least four calls.
  EXPECT_GE(r().stats().drawCalls, 4);
  r().destroy(cube);
}

// Per-frame data streams through buffers that stay as made: frame after frame each draw shows its
// own instances, through laps of the stream and one batch bigger than a section of it, and after the
// first frame only that batch makes a store.
TEST_F(RendererTest, StreamedInstancesStayTheirsWithoutNewBuffers) {
  MeshHandle cube = r().createMesh(render_test::box({0.5f, 0.5f, 0.5f}));
  Material red("unlit");
  red.setColor("_Color", {1, 0, 0, 1});
  glm::mat4 proj;
  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  cam.view = camera({0, 0, -10}, {0, 0, 0}, proj);
  cam.projection = proj;
  const glm::mat4 vp = proj * cam.view;
  // The visible cube moves to another spot each frame, so instances left from an earlier frame
  // show up as red where black is expected.
  const glm::vec3 spots[] = {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}};
  for (int frame = 0; frame < 24; ++frame) {
    // 15 000 instances (1 MB), all but one shrunk to nothing; frame 20 sends 60 000 (3.8 MB).
    std::vector<glm::mat4> models(frame == 20 ? 60000 : 15000, glm::scale(glm::mat4(1), glm::vec3(0.0f)));
    // The one visible instance sits in the middle of the batch, at index 7500 or 30000, so data
    // cut short before the middle would lose it.
    models[models.size() / 2] = glm::translate(glm::mat4(1), spots[frame % 3]);
    r().beginFrame();
    r().beginCamera(cam);
    r().drawMeshInstanced(cube, 0, red, models);
    // The second, identical draw makes the frame stream its matrices twice: at 64 bytes a matrix,
    // 15000 of them are 960000 bytes, so about 1.9 MB a frame.
    r().drawMeshInstanced(cube, 0, red, models);
    r().endCamera();
    const ImageRgba8 img = r().readPixels(RenderTarget::screen());
    for (int i = 0; i < 3; ++i) {
      const glm::ivec2 p = project(vp, spots[i]);
      EXPECT_TRUE(near(img.at(p.x, p.y), i == frame % 3 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 0, 1)))
          << "frame " << frame << ", spot " << i << ": " << img.at(p.x, p.y);
    }
    // The count is for the current frame: frame 20 may grow, yet frames 21 to 23 must be back at
    // 0. Frame 0 is left unchecked because buffers may be made there for the first time.
    const int growths = r().stats().bufferGrowths;
    if (frame == 20) {
      EXPECT_GE(growths, 1) << "the big batch";
    } else if (frame > 0) {
      EXPECT_EQ(growths, 0) << "frame " << frame;
    }
  }
  r().destroy(cube);
}

// The level that fits: the richest whose foretold frame keeps 60 frames a second; the measured pass
// draws off the screen and leaves the environment as it found it.
TEST_F(RendererTest, QualityProbeFitsTheLevelToTheMeasuredPass) {
  const struct {
    double passMs;
    int level;
  } cases[] = {{0.5, 5}, {4.0, 5}, {5.0, 4}, {8.0, 3}, {9.0, 2}, {11.0, 1}, {13.0, 0}, {60.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(QualityProbe::LevelFor(c.passMs), c.level) << c.passMs << " ms";
  // Only where level 0 misses the frame does the view draw smaller, by the square root of the miss.
  const struct {
    double passMs;
    float scale;
  } scales[] = {{4.0, 1.0f}, {13.0, 1.0f}, {1000.0 / 60.0 / 1.2 * 2.0, 0.7071f}, {200.0, 0.5f}, {std::nan(""), 1.0f}};
  // A frame at 60 a second lasts 16.67 ms, and divided by 1.2 that gives 13.89 ms, the longest
  // pass that still runs at full scale. Twice that gives the square root of 1/2, 0.7071. At 200 ms
  // the root would be 0.26, so the floor of 0.5 applies. A time that is not a number gives full
  // scale.
  for (const auto& c : scales) EXPECT_NEAR(QualityProbe::RenderScaleFor(c.passMs), c.scale, 1e-3) << c.passMs << " ms";

  Environment env;
  env.quality = 1;
  // A quality of 1 and a blue screen are set up before the probe runs, as marks to check
  // afterwards that it put the environment back and did not touch the screen.
  r().setEnvironment(env);
  r().beginFrame();
  CameraSetup cam;
  cam.background = {0, 0, 1, 1};
  r().beginCamera(cam);
  r().endCamera();
  double ms = 0;
  const int level = QualityProbe::Choose(r(), &ms);
  EXPECT_GT(ms, 0.0);
  // The time is different on every machine, so the level is checked against the reported time and
  // not against a fixed number.
  EXPECT_EQ(level, QualityProbe::LevelFor(ms));
  EXPECT_EQ(r().environment().quality, 1);
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  EXPECT_TRUE(near(img.at(kWidth / 2, kHeight / 2), {0, 0, 1, 1})) << img.at(kWidth / 2, kHeight / 2);
}

// At quality 4 the ground under a box is in its shadow; below 4 there is no shadow map.
TEST_F(RendererTest, ShadowMapDarkensGroundUnderCaster) {
  MeshHandle floor = r().createMesh(render_test::ground(20));
  MeshHandle block = r().createMesh(render_test::box({1, 0.2f, 1}));
  Material mat("lit");
  mat.setColor("_Color", {0.8f, 0.8f, 0.8f, 1});
  const glm::mat4 blockModel = glm::translate(glm::mat4(1), glm::vec3(0, 2, 0));
  glm::mat4 proj;
  CameraSetup cam;
  cam.view = camera({0, 8, -6}, {0, 0, 0}, proj);
  cam.projection = proj;
  const glm::mat4 vp = proj * cam.view;

  // Renders the same scene at a given quality. The shadow pass comes before the camera because the
  // lit draws read the map it fills. Both meshes go into the map, and the block must be given the
  // same model matrix in both passes or its shadow would lie elsewhere.
  auto render = [&](int quality) {
    Environment env;
    env.sunDirection = {0, -1, 0};
    env.quality = quality;
    r().beginFrame();
    r().setEnvironment(env);
    r().beginShadowPass(sunShadowMatrix(env.sunDirection, {0, 0, 0}, 15), 1024);
    r().drawShadowCaster(block, 0, blockModel);
    r().drawShadowCaster(floor, 0, glm::mat4(1));
    r().endShadowPass();
    r().beginCamera(cam);
    r().drawMesh(floor, 0, mat, glm::mat4(1));
    r().drawMesh(block, 0, mat, blockModel);
    r().endCamera();
    return r().readPixels(RenderTarget::screen());
  };
  // A ground point under the block's edge that the camera sees past the block.
  const glm::ivec2 under = project(vp, {0.0f, 0.0f, -0.8f});
  // The sun shines straight down, so the shadow covers x and z from -1 to 1. The first point, at z
  // = -0.8, is inside it, and the line from the camera passes the block's height at about z =
  // -2.1, clear of its edge at -1. This second point, at x = 4, is in full sun.
  const glm::ivec2 open = project(vp, {4.0f, 0.0f, -2.0f});
  const ImageRgba8 withShadow = render(4);
  const ImageRgba8 soft = render(5);
  const ImageRgba8 without = render(3);
  keep(withShadow, "shadow_q4");
  EXPECT_LT(luminance(withShadow.at(under.x, under.y)) + 60, luminance(withShadow.at(open.x, open.y)));
  EXPECT_LT(luminance(soft.at(under.x, under.y)) + 60, luminance(soft.at(open.x, open.y)));
  // At quality 3 the shadow calls are still made but must have no effect, so both ground points
  // come out equally bright.
  EXPECT_NEAR(luminance(without.at(under.x, under.y)), luminance(without.at(open.x, open.y)), 3.0f);
  // The caster's own sunlit top does not shadow itself.
  const glm::ivec2 top = project(vp, {0.0f, 2.2f, 0.0f});
  // The block's top faces up and has the same colour as the ground, so both should be lit alike. A
  // map that shadowed its own caster would darken the top.
  EXPECT_NEAR(luminance(withShadow.at(top.x, top.y)), luminance(withShadow.at(open.x, open.y)), 10.0f)
      << withShadow.at(top.x, top.y);
  r().clearShadows();
  r().destroy(floor);
  r().destroy(block);
}

TEST_F(RendererTest, InvertedCullingShowsMirroredGeometry) {
  // A camera through a mirror sees faces wound the other way; without the flag they are culled.
  MeshHandle cube = r().createMesh(render_test::wall(1, 1));
  Material red("unlit");
  red.setColor("_Color", {1, 0, 0, 1});
  glm::mat4 proj;
  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  // Mirroring across the plane x = 0 comes first and the view second. The mirror flips the sign of
  // the determinant and with it the winding, while the wall, centred on the origin, stays in the
  // middle of the picture.
  cam.view = camera({0, 0, -5}, {0, 0, 0}, proj) * reflectionMatrix(planeFromPointNormal({0, 0, 0}, {1, 0, 0}));
  cam.projection = proj;
  for (bool invert : {false, true}) {
    cam.invertCulling = invert;
    r().beginFrame();
    r().beginCamera(cam);
    r().drawMesh(cube, 0, red, glm::mat4(1));
    r().endCamera();
    const glm::u8vec4 centre = r().readPixels(RenderTarget::screen()).at(160, 120);
    // Covers both directions: without the flag the wall must be culled and leave black, with it
    // the wall must be red.
    EXPECT_EQ(near(centre, {1, 0, 0, 1}), invert) << "invertCulling=" << invert << " " << centre;
  }
  r().destroy(cube);
}

TEST_F(RendererTest, BadResourcesAreRefusedAndDrawsOfThemSkipped) {
  RenderMeshData base = render_test::box({1, 1, 1});
  struct Case {
    const char* name;
    void (*spoil)(RenderMeshData&);
  };
  // Each case breaks one thing in a fresh copy of a valid box, so a refusal can be laid to that
  // fault alone. Dropping one index leaves 35, not a multiple of 3, and a submesh of 12 starting
  // at 30 would end at 42, past the box's 36.
  const Case cases[] = {
      {"no vertices", [](RenderMeshData& m) { m.positions.clear(); }},
      {"short normals", [](RenderMeshData& m) { m.normals.pop_back(); }},
      {"long uvs", [](RenderMeshData& m) { m.uvs.push_back({}); }},
      {"index out of range", [](RenderMeshData& m) { m.indices[4] = 9999; }},
      {"not triangles", [](RenderMeshData& m) { m.indices.pop_back(); }},
      {"submesh past the end", [](RenderMeshData& m) { m.submeshes = {{30, 12}}; }},
  };
  for (const Case& c : cases) {
    RenderMeshData bad = base;
    c.spoil(bad);
    EXPECT_FALSE(r().createMesh(bad, c.name)) << c.name;
  }

  EXPECT_FALSE(r().createTexture(RenderImage{}));
  // A 4 by 4 image needs 4 * 4 * 4 = 64 bytes and gets 10.
  EXPECT_FALSE(r().createTexture({4, 4, std::vector<std::uint8_t>(10)}));
  RenderCubemapData cube;
  for (auto& f : cube.faces) f = {2, 2, std::vector<std::uint8_t>(16, 0)};
  // This face has the right byte count for its own size, so it is refused only because it differs
  // from the other five.
  cube.faces[3] = {4, 4, std::vector<std::uint8_t>(64, 0)};
  EXPECT_FALSE(r().createCubemap(cube));
  EXPECT_FALSE(r().createRenderTexture(0, 10));
  EXPECT_FALSE(r().createRenderTexture(1 << 20, 4));

  // Draws with destroyed handles, bad submeshes or unknown shaders don't crash or spoil the frame.
  RenderMeshData twoParts = base;
  // Two halves of 18 indices cover the box's 36 exactly, so this mesh is accepted. It gives the
  // draws below a valid handle to pair with a bad submesh or shader.
  twoParts.submeshes = {{0, 18}, {18, 18}};
  MeshHandle mesh = r().createMesh(twoParts);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(r().submeshCount(mesh), 2);
  RenderTextureHandle gone = r().createRenderTexture(8, 8);
  // Destroyed but kept in the variable, so that a camera can be aimed at a target that no longer
  // exists.
  r().destroy(gone);
  CameraSetup cam;
  glm::mat4 proj;
  cam.view = camera({0, 0, -5}, {0, 0, 0}, proj);
  cam.projection = proj;
  cam.background = {0, 0, 0, 1};
  r().beginFrame();
  r().beginCamera(cam);
  r().drawMesh(mesh, 5, Material("lit"), glm::mat4(1));
  r().drawMesh(MeshHandle{123456}, 0, Material("lit"), glm::mat4(1));
  r().drawMesh(mesh, 1, Material("no such shader"), glm::mat4(1));
  r().endCamera();
  CameraSetup intoGone;
  intoGone.target = RenderTarget::of(gone);
  // Begin, draw and end must still be callable in their usual order when the target is gone, so
  // callers need not check before each frame. Reading such a target back gives an empty image.
  r().beginCamera(intoGone);
  r().drawMesh(mesh, 0, Material("lit"), glm::mat4(1));
  r().endCamera();
  EXPECT_TRUE(r().readPixels(RenderTarget::of(gone)).empty());
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  EXPECT_EQ(img.width, kWidth);
  r().destroy(mesh);
  r().destroy(mesh);  // twice is harmless
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPng) {
  CameraSetup cam;
  cam.background = {0.2f, 0.4f, 0.6f, 1.0f};
  r().beginFrame();
  r().beginCamera(cam);
  r().endCamera();
  const ImageRgba8 img = r().readPixels(RenderTarget::screen());
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "render_png_test";
  std::filesystem::create_directories(dir);
  std::string error;
  const std::string file = (dir / "shot.png").string();
  ASSERT_TRUE(writePng(file, img, error)) << error;
  EXPECT_GT(std::filesystem::file_size(file), 50u);

  // The folder was never created, so the file can't be opened. The error must name the file, so
  // that whoever reads the message knows which one failed.
  EXPECT_FALSE(writePng((dir / "missing" / "x.png").string(), img, error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  // An image without pixels is refused even though the path is writable.
  EXPECT_FALSE(writePng(file, ImageRgba8{}, error));
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

using namespace platform;
using render_test::RenderFixture;

class ShaderKindsTest : public RenderFixture {
 protected:
  // Draws one material on a wall filling the view `distance` metres ahead and returns the centre pixel.
  glm::u8vec4 centreOf(const Material& mat, float distance, const Environment& env, glm::vec4 background) {
    // The wall grows with its distance, so it covers the centre pixel at whatever range a test
    // asks for.
    MeshHandle wall = r().createMesh(render_test::wall(distance * 2, distance * 2));
    CameraSetup cam;
    cam.background = background;
    // The view is left at its default, and the wall is placed along +Z on that footing. The far
    // plane at 5000 has to stay beyond the largest distance used, or the wall would be cut away.
    cam.projection = perspectiveProjection(60, 320.0f / 240.0f, 0.3f, 5000);
    r().beginFrame();
    r().setEnvironment(env);
    r().beginCamera(cam);
    r().drawMesh(wall, 0, mat, glm::translate(glm::mat4(1), glm::vec3(0, 0, distance)));
    r().endCamera();
    const glm::u8vec4 p = r().readPixels(RenderTarget::screen()).at(160, 120);
    r().destroy(wall);
    return p;
  }
};

TEST_F(ShaderKindsTest, FogAndSelfLightPerShader) {
  RenderCubemapData cube;
  for (int f = 0; f < 6; ++f) {
    const std::uint8_t v = f == 5 ? 200 : 0;  // only -Z (nz) is lit: a lens facing the camera reflects it
    cube.faces[f] = {1, 1, {v, v, v, 255}};
  }
  CubemapHandle reflection = r().createCubemap(cube);
  ASSERT_TRUE(reflection);

  Environment fog;
  fog.fog = true;
  // Density times distance is 0.01 * 800 = 8, so shaders that take part in fog show the fog
  // colour, and those that ignore it keep their own.
  fog.fogDensity = 0.01f;  // 800 m: nothing of the surface is left
  fog.fogColor = {0.5f, 0.6f, 0.7f, 1};
  fog.sunDirection = {0, 0, 1};
  const glm::vec4 background(0, 0, 0, 1);

  auto material = [](const char* shader, glm::vec4 color) {
    Material m(shader);
    m.setColor("_Color", color);
    return m;
  };
  Material lens = material("scopelens", {0.1f, 0.0f, 0.0f, 1.0f});
  lens.setCubemap("_Cube", reflection);
  lens.setColor("_ReflectColor", {1, 1, 1, 1});
  Material thermal = material("thermal", {0.6f, 0.4f, 0.2f, 1});
  thermal.setFloat("_Brightness", 1.5f);

  struct Case {
    const char* name;
    Material mat;
    glm::vec4 expected;
  };
  // Half-transparent fog over black gives (0.25, 0.3, 0.35). The thermal colour is scaled by 1.5,
  // so 0.6, 0.4, 0.2 become 0.9, 0.6, 0.3. The lens adds its own red of 0.1 to the reflected 200 /
  // 255 = 0.78 and reaches 0.88.
  const Case cases[] = {
      {"unlit fogs out", material("unlit", {1, 0, 0, 1}), fog.fogColor},
      {"lit fogs out", material("lit", {1, 0, 0, 1}), fog.fogColor},
      {"transparent blends the fog colour over the background",
       material("transparent", {1, 0, 0, 0.5f}), fog.fogColor * 0.5f},
      {"thermal ignores fog and is brightened", thermal, {0.9f, 0.6f, 0.3f, 1}},
      {"scope lens reflects the cubemap, unfogged", lens, {0.1f + 200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    const glm::u8vec4 p = centreOf(c.mat, 800, fog, background);
    EXPECT_TRUE(near(p, c.expected, 0.04f)) << c.name << ": " << p;
  }
  r().destroy(reflection);
}

TEST_F(ShaderKindsTest, SunlitSideBrighterAtEveryQuality) {
  MeshHandle box = r().createMesh(render_test::box({1, 1, 1}));
  glm::mat4 proj = perspectiveProjection(60, 320.0f / 240.0f, 0.3f, 100);
  const glm::mat4 view = glm::lookAtLH(glm::vec3(-3, 1.5f, -5), glm::vec3(0), glm::vec3(0, 1, 0));
  CameraSetup cam;
  cam.view = view;
  cam.projection = proj;
  // The centres of the box's -Z and -X faces. The sun travels towards +Z, so it strikes the first
  // and only grazes past the second.
  const glm::ivec2 lit = project(proj * view, {0, 0, -1}), dark = project(proj * view, {-1, 0, 0});
  for (int quality = 0; quality <= 5; ++quality) {
    Environment env;
    env.sunDirection = {0, -0.2f, 1};
    env.quality = quality;
    r().beginFrame();
    r().setEnvironment(env);
    r().beginCamera(cam);
    r().drawMesh(box, 0, Material("lit"), glm::mat4(1));
    r().endCamera();
    const ImageRgba8 img = r().readPixels(RenderTarget::screen());
    // No shadow pass is run in this test, so the gap of 100 has to come from the shading of the
    // faces themselves, at levels 4 and 5 as well.
    EXPECT_GT(luminance(img.at(lit.x, lit.y)), luminance(img.at(dark.x, dark.y)) + 100) << "quality " << quality;
  }
  r().destroy(box);
}

}  // namespace
