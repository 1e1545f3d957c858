// Camera maths in the game's left-handed convention; no GPU needed.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Projection.h"

namespace {

using namespace platform;

glm::vec3 ndc(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 c = m * glm::vec4(p, 1.0f);
  return glm::vec3(c) / c.w;
}

TEST(RenderMathTest, PerspectiveAndViewFollowTheWorldConvention) {
  const glm::mat4 proj = perspectiveProjection(60.0f, 2.0f, 0.5f, 100.0f);
  // +Z is forward: near and far land on -1 and +1, +X right and +Y up stay so.
  EXPECT_NEAR(ndc(proj, {0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(ndc(proj, {0, 0, 100.0f}).z, 1.0f, 1e-4f);
  EXPECT_GT(ndc(proj, {1, 0, 10}).x, 0.0f);
  EXPECT_GT(ndc(proj, {0, 1, 10}).y, 0.0f);
  // The vertical field of view: a point at the top edge of 60 degrees.
  EXPECT_NEAR(ndc(proj, {0, std::tan(glm::radians(30.0f)) * 10, 10}).y, 1.0f, 1e-4f);

  struct Case {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 seenAhead;  // a world point that must be straight ahead
    glm::vec3 seenRight;  // and one to the right of the screen centre
  };
  const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat pitchDown = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
  const Case cases[] = {
      {"identity", {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 5}, {1, 0, 5}},
      {"moved", {10, 2, -3}, glm::quat(1, 0, 0, 0), {10, 2, 7}, {11, 2, 7}},
      {"yaw 90 looks along +X", {0, 0, 0}, yaw90, {5, 0, 0}, {5, 0, -1}},
      {"pitch 45 looks down", {0, 10, 0}, pitchDown, {0, 5, 5}, {1, 5, 5}},
  };
  for (const Case& c : cases) {
    const glm::mat4 view = viewFromTransform(c.position, c.rotation);
    const glm::vec3 ahead = ndc(proj * view, c.seenAhead);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f) << c.name;
    EXPECT_GT(ndc(proj * view, c.seenRight).x, 0.01f) << c.name;
    // The world-matrix form agrees, and ignores scale.
    const glm::mat4 world = glm::translate(glm::mat4(1), c.position) * glm::mat4_cast(c.rotation) *
                            glm::scale(glm::mat4(1), glm::vec3(3.0f));
    const glm::mat4 v2 = viewFromWorldMatrix(world);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(v2[i][j], view[i][j], 1e-4f) << c.name;
  }
}

TEST(RenderMathTest, ObliqueProjectionClipsBehindThePlane) {
  const glm::mat4 proj = perspectiveProjection(60.0f, 1.5f, 0.3f, 1000.0f);
  // A camera 2 m above water, pitched down; the water plane y = 0 in view space.
  const glm::mat4 view = viewFromTransform({0, 2, 0}, glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  const glm::vec4 plane = transformPlane(view, planeFromPointNormal({0, 0, 0}, {0, 1, 0}));
  const glm::mat4 oblique = obliqueProjection(proj, plane);
  const glm::mat4 vp = oblique * view;
  // On the plane: the new near plane (ndc z = -1).
  EXPECT_NEAR(ndc(vp, {0.5f, 0, 12}).z, -1.0f, 1e-3f);
  EXPECT_NEAR(ndc(vp, {-3, 0, 30}).z, -1.0f, 1e-3f);
  // Above the water: inside the depth range; below it: clipped.
  const float above = ndc(vp, {0, 1, 20}).z;
  EXPECT_GT(above, -1.0f);
  EXPECT_LT(above, 1.0f);
  EXPECT_LT(ndc(vp, {0, -0.5f, 20}).z, -1.0f);
  // x and y are those of the plain projection: the picture is the same, only depth changes.
  const glm::vec3 a = ndc(vp, {1, 1, 20}), b = ndc(proj * view, {1, 1, 20});
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
}

TEST(RenderMathTest, ReflectionMirrorsAcrossThePlane) {
  const glm::mat4 r = reflectionMatrix(planeFromPointNormal({0, 1, 0}, {0, 1, 0}));
  const glm::vec3 p = glm::vec3(r * glm::vec4(3, 4, 5, 1));
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, -2, 1e-5f);
  EXPECT_NEAR(p.z, 5, 1e-5f);
  // The sun's shadow matrix keeps the covered sphere inside the light's clip box.
  const glm::mat4 s = sunShadowMatrix({0.3f, -1, 0.2f}, {100, 0, 50}, 20);
  for (glm::vec3 q : {glm::vec3(100, 0, 50), glm::vec3(119, 0, 50), glm::vec3(100, 19, 50), glm::vec3(100, 0, 31)}) {
    const glm::vec3 c = ndc(s, q);
    EXPECT_LE(std::abs(c.x), 1.0f);
    EXPECT_LE(std::abs(c.y), 1.0f);
    EXPECT_LE(std::abs(c.z), 1.0f);
  }
}

}  // namespace
