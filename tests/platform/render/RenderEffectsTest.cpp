// Particles, trails, lines, instanced meshes, terrain chunks and the colour
// tint: simulation and culling headless, pictures offscreen.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTintEffect.h"
#include "platform/render/GpuContext.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "RenderFixture.h"  // prints pixels in messages
#include "support/GpuScene.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;

// Checks the render components at two levels: what they simulate, cull or read from a scene, and
// what colour ends up in a picture. The Effects fixture spawns cameras and particle systems into a
// test scene; a test sets public fields, advances the clock in fixed steps and then reads the
// component's state. EffectsGpu reuses those helpers with an offscreen target, so its tests step a
// frame, read the image back and compare pixels at projected world points. The random generator,
// screen size, render settings and terrain height source are global, so fixtures and tests set or
// reset them before relying on them. The step of 0.05 s gives 20 steps a second, and the expected
// counts and ages are worked out from it.
constexpr double kDt = 0.05;

// Saves a picture for looking at by eye when the environment variable names a directory, and does
// nothing otherwise. The write error is not examined, so saving has no say in whether a test
// passes.
void keep(const ImageRgba8& img, const std::string& name) {
  const char* dir = std::getenv("WILDSCOPE_RENDER_TEST_PNG");
  if (!dir) return;
  std::string error;
  writePng((std::filesystem::path(dir) / (name + ".png")).string(), img, error);
}

// Maps bytes 0..255 to 0..1 and drops alpha, so the comparisons below concern colour alone.
glm::vec3 rgb(glm::u8vec4 p) { return glm::vec3(p) / 255.0f; }
// Each channel is held to the tolerance by itself. The default 0.03 is about 7.6 byte levels: for
// a wanted 0.6 (153), bytes 146 to 160 pass.
bool near(glm::u8vec4 p, glm::vec3 want, float tol = 0.03f) {
  const glm::vec3 d = glm::abs(rgb(p) - want);
  return d.x <= tol && d.y <= tol && d.z <= tol;
}

// Gives a material whose colour should reach the image unshaded, so a test can compare pixels with
// the very colour it passed in.
std::shared_ptr<MaterialData> unlit(glm::vec4 color) {
  auto m = std::make_shared<MaterialData>();
  m->shader = "unlit";
  m->colors["_Color"] = color;
  return m;
}

class Effects : public wildscope::testing::SceneFixture {
 protected:
  // The base scene is set up first. Render settings and screen size are statics that outlive a
  // test, so they are put back here; 320 by 240 matches the target size EffectsGpu asks for.
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterRenderTypes();
    RenderSettings::Reset();
    Screen::width = 320;
    Screen::height = 240;
  }

  // Angles are in degrees, and with none given the camera looks along +Z. The solid black
  // background lets a test read a black pixel as "nothing was drawn here".
  Camera* Cam(glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = Spawn("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(Euler(euler));
    Camera* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    return cam;
  }

  // A system that neither emits on its own nor lets particles die.
  ParticleSystem* Particles(glm::vec3 pos = glm::vec3(0.0f)) {
    GameObject* go = Spawn("Particles");
    go->transform()->SetPosition(pos);
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no emission rate, the count changes only through the bursts or Emit calls a test adds.
    // The 100 s lifetime outlasts the simulated time of the tests that keep it, and zero speed
    // leaves gravity or the object as the sources of movement.
    ps->emissionRate = 0.0f;
    ps->startLifetime = 100.0f;
    ps->startSpeed = 0.0f;
    return ps;
  }
};

// ---- particles --------------------------------------------------------------------------------

TEST_F(Effects, ParticleRateBurstsAndMaximum) {
  // Three systems share one clock, each showing one limit on the count: a steady rate, timed
  // bursts and the maximum.
  ParticleSystem* rate = Particles();
  rate->emissionRate = 10.0f;
  ParticleSystem* bursts = Particles();
  bursts->duration = 1.0f;
  bursts->bursts = {{0.0f, 30}, {0.5f, 5}};
  ParticleSystem* capped = Particles();
  capped->emissionRate = 1000.0f;
  capped->maxParticles = 50;

  Step(1, kDt);
  EXPECT_EQ(bursts->particleCount(), 30) << "a burst at 0 fires on the first frame";
  Step(18, kDt);  // 0.95 s
  // 10 per second for 0.95 s is 9.5 particles, so 9 or 10 is right depending on how the fraction
  // is carried.
  EXPECT_NEAR(rate->particleCount(), 10, 1);
  // Both bursts of the first cycle have fired: 30 at 0 s and 5 at 0.5 s.
  EXPECT_EQ(bursts->particleCount(), 35);
  // The rate alone would have made about 950 by now, so the maximum is what holds the count at 50.
  EXPECT_EQ(capped->particleCount(), 50);
  Step(3, kDt);  // into the second cycle: the bursts again
  // The time is 1.10 s, or 0.10 s into the second one-second cycle: 35 + 30 = 65. The burst of 5
  // is not due again until 1.5 s.
  EXPECT_EQ(bursts->particleCount(), 65);

  capped->Emit(10);
  EXPECT_EQ(capped->particleCount(), 50) << "Emit stays under the maximum too";
  // Clear removes the live particles but is not a stop: the system still counts as playing.
  rate->Clear();
  EXPECT_EQ(rate->particleCount(), 0);
  EXPECT_TRUE(rate->isPlaying());
}

TEST_F(Effects, ParticlesDieAtTheirLifetimeAndStopEndsEmission) {
  ParticleSystem* ps = Particles();
  ps->emissionRate = 20.0f;
  // Deliberately not a multiple of the 0.05 s step, so no particle reaches its limit exactly on a
  // step, where rounding would decide. 20 per second x 0.52 s is 10.4 alive at once.
  ps->startLifetime = 0.52f;
  StepSeconds(2.0, kDt);
  EXPECT_NEAR(ps->particleCount(), 10, 1) << "rate x lifetime live at once";
  for (const auto& p : ps->liveParticles()) EXPECT_LT(p.age, 0.52f);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // 0.3 s after the stop the youngest particles are still under 0.52 s old; after the second 0.3 s
  // even those are past it.
  StepSeconds(0.3, kDt);
  EXPECT_GT(ps->particleCount(), 0) << "stopping lets the live ones finish";
  StepSeconds(0.3, kDt);
  EXPECT_EQ(ps->particleCount(), 0);

  // Emit works while stopped; Play starts emission again.
  ps->Emit(4);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Play();
  // Half a second, which is less than the 0.52 s lifetime: the four emitted by hand are still
  // alive, so a count above 4 needs newly emitted ones.
  Step(10, kDt);
  EXPECT_GT(ps->particleCount(), 4);
}

TEST_F(Effects, OneShotSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem* ps = Particles();
  // Emission ends at 0.5 s and the last particle can live 0.32 s more, to about 0.82 s. The checks
  // at 0.6 s and 1.0 s fall on either side of that.
  ps->looping = false;
  ps->duration = 0.5f;
  ps->emissionRate = 20.0f;
  ps->startLifetime = 0.32f;
  GameObject* idle = Spawn("Idle");
  // The object is inactive while the component is added, so playOnAwake is already false when the
  // object first becomes active. On an active object the flag could be set too late.
  idle->SetActive(false);
  auto* later = idle->AddComponent<ParticleSystem>();
  later->playOnAwake = false;
  idle->SetActive(true);

  StepSeconds(0.6, kDt);
  // Emitting and playing are separate states: a one-shot system stops emitting at its duration but
  // goes on playing while particles live.
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "particles still alive";
  const int left = ps->particleCount();
  EXPECT_GT(left, 0);
  StepSeconds(0.4, kDt);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(later->isPlaying());
  EXPECT_EQ(later->particleCount(), 0);
}

// Where the shapes put particles and which way they send them, in the object's frame.
TEST_F(Effects, ShapesPlaceAndAimParticles) {
  struct Case {
    ParticleShape shape;
    const char* name;
  };
  for (const Case c : {Case{ParticleShape::Cone, "cone"}, Case{ParticleShape::Box, "box"},
                       Case{ParticleShape::Sphere, "sphere"}}) {
    ParticleSystem* ps = Particles();
    ps->shape = c.shape;
    // One set of values serves all the shapes: the cone uses angle and radius, the box its sizes,
    // the sphere its radius.
    ps->shapeAngle = 30.0f;
    ps->shapeRadius = 2.0f;
    ps->shapeBox = {2, 4, 6};
    ps->startSpeed = 1.0f;
    ps->Emit(200);
    // No step runs between Emit and this loop, so positions are still the starting ones.
    for (const auto& p : ps->liveParticles()) {
      const glm::vec3 dir = p.velocity;
      // The start speed is 1, so the velocity is also the unit direction and its z component is
      // the cosine of its angle to +Z.
      ASSERT_NEAR(glm::length(dir), 1.0f, 1e-4f) << c.name;
      switch (c.shape) {
        case ParticleShape::Cone:
          // A cone particle starts on a disc of radius 2 in the local XY plane and heads within 30
          // degrees of +Z, so its z direction is at least cos 30, about 0.866.
          ASSERT_LE(glm::length(glm::vec2(p.position)), 2.0f + 1e-4f);
          ASSERT_EQ(p.position.z, 0.0f);
          ASSERT_GE(dir.z, std::cos(glm::radians(30.0f)) - 1e-4f) << "inside the cone";
          break;
        case ParticleShape::Box:
          // The box field holds full sizes: 2 x 4 x 6 allows offsets of up to 1, 2 and 3 from the
          // centre. Every particle goes straight along +Z.
          ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p.position), glm::vec3(1, 2, 3))));
          ASSERT_EQ(dir, glm::vec3(0, 0, 1));
          break;
        case ParticleShape::Sphere:
          ASSERT_LE(glm::length(p.position), 2.0f + 1e-4f);
          // Outward means the direction does not point back through the centre; the small negative
          // margin absorbs rounding.
          ASSERT_GT(glm::dot(dir, p.position), -1e-4f) << "outward";
          break;
      }
    }
    Destroy(ps->gameObject());
  }
}

TEST_F(Effects, SimulationSpaceGravityAndSeededRepeat) {
  // Emits the same three particles for each space by seeding the generator afresh, moves the
  // object 5 units along X, lets gravity act for a second and returns the world positions.
  auto run = [&](ParticleSpace space) {
    Random::InitState(42);
    ParticleSystem* ps = Particles({0, 10, 0});
    ps->simulationSpace = space;
    ps->shape = ParticleShape::Sphere;
    ps->gravityModifier = 1.0f;
    ps->Emit(3);
    // The move must come after Emit. Moved earlier, both spaces would start from the same place
    // and end with no difference between them.
    ps->gameObject()->transform()->SetPosition({5, 10, 0});  // moved after emitting
    StepSeconds(1.0, kDt);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->WorldParticles()) out.push_back(p.position);
    Destroy(ps->gameObject());
    Step();
    return out;
  };
  const std::vector<glm::vec3> world = run(ParticleSpace::World);
  const std::vector<glm::vec3> local = run(ParticleSpace::Local);
  ASSERT_EQ(world.size(), 3u);
  ASSERT_EQ(local.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Same seed, same start; local particles went with the object.
    EXPECT_NEAR(local[i].x - world[i].x, 5.0f, 1e-3f);
    EXPECT_NEAR(local[i].y, world[i].y, 1e-3f);
    // Fallen about g/2 in a second (speed 0, the sphere's radius 1 at most).
    EXPECT_NEAR(world[i].y, 10.0f - 4.9f, 1.4f);
  }
  // Compared exactly, without a tolerance: the same seed and the same steps must give the same
  // floats. An extra draw from the shared generator between seeding and Emit would break this.
  EXPECT_EQ(run(ParticleSpace::World), world);
}

// A system with a generator of its own leaves the world's random numbers where they were, in
// every shape, and still scatters its particles.
TEST_F(Effects, OwnRandomLeavesTheWorldsNumbersAlone) {
  for (ParticleShape shape : {ParticleShape::Cone, ParticleShape::Box, ParticleShape::Sphere}) {
    Random::InitState(7);
    // Notes the first number the seed yields, then seeds again. If Emit drew even one number from
    // the shared generator, the next value would be the second in the sequence or later.
    const float expected = Random::value();
    Random::InitState(7);
    ParticleSystem* ps = Particles({0, 0, 0});
    ps->ownRandom = true;
    ps->shape = shape;
    ps->Emit(20);
    EXPECT_EQ(Random::value(), expected);
    const auto parts = ps->WorldParticles();
    ASSERT_EQ(parts.size(), 20u);
    // Guards against passing trivially: a system that used no random numbers at all would also
    // leave the shared generator alone, but would put its particles in one spot.
    EXPECT_NE(parts[0].position, parts[1].position);
    Destroy(ps->gameObject());
    Step();
  }
}

// ---- trails -------------------------------------------------------------------------------------

TEST_F(Effects, TrailRecordsThePathAndAgesItOut) {
  GameObject* go = Spawn("Tracer");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 1.0f;
  // Each pass of the loop moves 0.2 past a recorded point, under this distance, and the next pass
  // is a full unit from that point, so one point is recorded per pass.
  trail->minVertexDistance = 0.5f;
  trail->startWidth = 0.2f;
  trail->endWidth = 0.0f;
  for (int i = 0; i < 5; ++i) {
    go->transform()->SetPosition({0, 0, static_cast<float>(i)});
    Step(1, kDt);
    go->transform()->SetPosition({0, 0, i + 0.2f});  // too short a move to record
    Step(1, kDt);
  }
  // The first point was recorded at 0.05 s and the others 0.1 s apart. The clock now stands at 0.5
  // s, so the oldest is 0.45 s old, which is where the ages below start.
  ASSERT_EQ(trail->positionCount(), 5);
  EXPECT_EQ(trail->GetPosition(0), glm::vec3(0, 0, 0));
  EXPECT_EQ(trail->GetPosition(4), glm::vec3(0, 0, 4));

  // Drawn from the object back: the newest end is widest.
  const std::vector<LinePoint> pts = trail->WorldPoints(Time::time);
  // Six points for five recorded: the object's present position, z = 4.2, leads the line although
  // it was never recorded.
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts.front().position, glm::vec3(0, 0, 4.2f));
  EXPECT_FLOAT_EQ(pts.front().width, 0.2f);
  EXPECT_LT(pts.back().width, pts[1].width);

  // Standing still: the recorded points pass `time` and drop off, oldest first.
  Step(7, kDt);  // 0.35 s: the first point is now 0.8 s old
  EXPECT_EQ(trail->positionCount(), 5);
  Step(5, kDt);  // 1.05 s: the first has gone, the second is 0.95 s old
  EXPECT_EQ(trail->positionCount(), 4);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = false;
  // A move far beyond the minimum distance, so it is the emitting flag that keeps the point out.
  go->transform()->SetPosition({0, 0, 10});
  Step(1, kDt);
  EXPECT_EQ(trail->positionCount(), 0) << "not emitting: nothing recorded";
}

// ---- instanced meshes ----------------------------------------------------------------------------

TEST_F(Effects, InstancesCulledByDistanceAndFrustum) {
  Camera* cam = Cam({0, 0, 0});
  std::string error;
  GameObject* go = Spawn("Grass");
  auto* grass = go->AddComponent<InstancedMeshRenderer>();
  grass->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  // Positions are relative to the object, which sits at the origin with the camera. Each one is
  // there to be kept or dropped for a different reason.
  grass->SetInstances({
      {{0, 0, 10}}, {{2, 0, 12}}, {{-2, 0, 14}},  // ahead
      {{0, 0, -10}},                              // behind
      {{100, 0, 10}},                             // far aside
      {{0, 0, 300}},                              // ahead, but far
  });
  struct Case {
    float cullDistance;
    float objectYaw;
    int visible;
  };
  // Within 100 units the three ahead are kept. A cull distance of 0 means no limit, so the one at
  // 300 joins them, while the one far aside is still outside the view. Turning the object by 180
  // degrees brings the one at -10 in front and sends the rest behind.
  const Case cases[] = {{100.0f, 0.0f, 3}, {0.0f, 0.0f, 4}, {100.0f, 180.0f, 1}};
  for (const Case& c : cases) {
    grass->cullDistance = c.cullDistance;
    go->transform()->SetRotation(Euler(0, c.objectYaw, 0));
    std::vector<glm::mat4> kept;
    EXPECT_EQ(grass->CullInstances(RenderView::Of(*cam), kept), c.visible)
        << "cull distance " << c.cullDistance << ", yaw " << c.objectYaw;
    ASSERT_EQ(static_cast<int>(kept.size()), c.visible);
  }
  // Kept matrices are in the world: the object's turn applied to the instance.
  std::vector<glm::mat4> kept;
  // The object still has the 180 degree turn from the last case, so the single kept instance is
  // the one placed at z = -10. Column 3 of its matrix is the translation.
  grass->CullInstances(RenderView::Of(*cam), kept);
  EXPECT_NEAR(kept[0][3].z, 10.0f, 1e-4f);  // the one at -10, turned round
}

// Every new component reads from a scene file (instances as position/rotation/scale).
TEST_F(Effects, SceneFilesReadTheNewComponents) {
  std::string error;
  auto objects = LoadText(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"},
      {"type": "ColorTintEffect", "fields": {"multiply": [1, 0.5, 0.5], "add": [0.1, 0, 0]}}]},
    {"name": "Sight", "components": [{"type": "LineRenderer",
      "fields": {"positions": [[0, 0, 0], [0, 0, 5]], "startWidth": 0.02, "useWorldSpace": false}}]},
    {"name": "Tracer", "components": [{"type": "TrailRenderer", "fields": {"time": 0.3, "emitting": false}}]},
    {"name": "Rain", "components": [{"type": "ParticleSystem", "fields": {"shape": 1, "shapeBox": [40, 1, 40],
      "gravityModifier": 0.5, "bursts": [{"time": 0.1, "count": 3}], "playOnAwake": false}}]},
    {"name": "Bushes", "components": [{"type": "InstancedMeshRenderer", "fields": {
      "mesh": {"asset": "builtin/sphere"}, "materials": [{"asset": "builtin/lit#336633"}],
      "instances": [{"position": [1, 0, 2]}, {"position": [3, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2]}]}}]},
    {"name": "Ground", "components": [{"type": "TerrainRenderer", "fields": {"chunkCells": 32}}]}
  ]})",
                          &error);
  ASSERT_EQ(objects.size(), 6u) << error;
  // Three numbers are enough for a colour field in the file; the second one is green.
  EXPECT_FLOAT_EQ(Find("Cam")->GetComponent<ColorTintEffect>()->multiply.g, 0.5f);
  EXPECT_EQ(Find("Sight")->GetComponent<LineRenderer>()->positionCount(), 2);
  EXPECT_FALSE(Find("Tracer")->GetComponent<TrailRenderer>()->emitting);
  auto* rain = Find("Rain")->GetComponent<ParticleSystem>();
  // The file gives the shape as the number 1, so renumbering the enum would change what existing
  // scene files mean.
  EXPECT_EQ(rain->shape, ParticleShape::Box);
  ASSERT_EQ(rain->bursts.size(), 1u);
  EXPECT_FALSE(rain->isPlaying());
  auto* bushes = Find("Bushes")->GetComponent<InstancedMeshRenderer>();
  ASSERT_EQ(bushes->instanceCount(), 2);
  // Column 0 is where the instance's X axis ends up. Its length shows the scale of 2 and its
  // direction the quarter turn: (1, 0, 0) becomes (0, 0, -2).
  const glm::mat4 m = bushes->matrices()[1];
  EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2.0f, 1e-4f);
  EXPECT_NEAR(m[0].z, -2.0f, 1e-4f) << "a quarter turn sends +X to -Z";
  EXPECT_EQ(Find("Ground")->GetComponent<TerrainRenderer>()->chunkCells, 32);
}

// ---- terrain ---------------------------------------------------------------------------------------

TEST_F(Effects, TerrainChunksCullAndKeepTheGridShape) {
  GameObject* go = Spawn("Ground");
  go->transform()->SetPosition({-8, 0, -16});
  auto* terrain = go->AddComponent<TerrainRenderer>();
  terrain->chunkCells = 16;
  // 33 samples a side make 32 cells, each 1 unit wide over a size of 32, and 16 cells per chunk
  // gives 2 x 2 chunks. Samples are stored row by row, with columns along X and rows along Z, and
  // the ground rises along both.
  std::vector<float> h(33 * 33);
  for (int row = 0; row < 33; ++row)
    for (int col = 0; col < 33; ++col) h[row * 33 + col] = 0.1f * col + 0.05f * row * row / 33.0f;
  ASSERT_TRUE(terrain->SetHeights(33, 33, 32.0f, 32.0f, h));
  ASSERT_EQ(terrain->chunkCount(), 4);

  // Chunks 0 and 1 lie behind a camera at z = 0 looking +Z; 2 and 3 ahead.
  Camera* cam = Cam({0, 2, 0});
  // The object's offset puts the ground at z from -16 to 16, so the seam between the chunk rows
  // lies at the camera. Chunks are numbered along X first, then Z.
  EXPECT_EQ(terrain->VisibleChunks(RenderView::Of(*cam)), (std::vector<int>{2, 3}));
  cam->transform()->SetRotation(Euler(0, 180, 0));
  EXPECT_EQ(terrain->VisibleChunks(RenderView::Of(*cam)), (std::vector<int>{0, 1}));

  // A chunk's triangles face up (clockwise seen from above) and sit on the grid.
  const RenderMeshData mesh = terrain->BuildChunkMesh(3);
  // A chunk of 16 x 16 cells needs 17 x 17 vertices, as it includes the samples on its far edges.
  // Each cell is two triangles, or six indices.
  ASSERT_EQ(mesh.positions.size(), 17u * 17u);
  ASSERT_EQ(mesh.indices.size(), 16u * 16u * 6u);
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                    c = mesh.positions[mesh.indices[t + 2]];
    // An upward cross product for each triangle catches one wound the wrong way, which a check of
    // the counts alone would miss.
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3;
  }
  // Chunk 3 is the second in both directions, so it begins at sample 16, 16. The vertex is in the
  // object's own space: the offset of (-8, 0, -16) is not in it.
  EXPECT_EQ(mesh.positions.front(), glm::vec3(16, h[16 * 33 + 16], 16));
  EXPECT_GT(mesh.normals.front().y, 0.9f);
  EXPECT_LT(mesh.normals.front().x, 0.0f) << "leans away from the rise in +X";

  // A grid that does not add up is refused and the old one kept.
  EXPECT_FALSE(terrain->SetHeights(33, 33, 32.0f, 32.0f, std::vector<float>(10)));
  EXPECT_TRUE(logs.Contains("TerrainRenderer on Ground"));
  EXPECT_EQ(terrain->chunkCount(), 4);
}

TEST_F(Effects, TerrainAsksTheHeightSourceWhenItHasNoGrid) {
  auto shared = std::make_shared<const std::vector<float>>(std::vector<float>(5 * 5, 1.0f));
  int asked = 0;
  // The source is a static shared by all terrain renderers. This lambda holds references to locals
  // of the test, so it must be cleared before the test returns.
  TerrainRenderer::heightSource = [&](GameObject& go) {
    ++asked;
    return go.name() == "Ground" ? TerrainHeights{5, 5, 4.0f, 4.0f, shared} : TerrainHeights{};
  };
  auto* ground = Spawn("Ground")->AddComponent<TerrainRenderer>();
  auto* other = Spawn("Other")->AddComponent<TerrainRenderer>();
  Camera* cam = Cam({2, 3, -3}, {30, 0, 0});
  float d = 0;
  EXPECT_TRUE(ground->Cull(RenderView::Of(*cam), d));
  // The source gave this object an empty result, so there is nothing to draw and Cull reports
  // false.
  EXPECT_FALSE(other->Cull(RenderView::Of(*cam), d));
  // Compares the pointers, not the numbers: the renderer must hold the same array the source
  // handed out.
  EXPECT_EQ(ground->heights().heights, shared) << "shared, not copied";
  EXPECT_TRUE(ground->Cull(RenderView::Of(*cam), d));
  // Three Cull calls but two questions, one per renderer: the second call on the ground finds the
  // heights already there.
  EXPECT_EQ(asked, 2) << "asked again only while it has none";
  TerrainRenderer::heightSource = nullptr;
}

// ---- offscreen pictures ----------------------------------------------------------------------------

class EffectsGpu : public wildscope::testing::GpuScene<Effects, 320, 240> {
 protected:
  // The picture's pixel where a world point lands.
  static glm::u8vec4 at(const ImageRgba8& img, const Camera& cam, glm::vec3 world) {
    // Screen points count y from the bottom and image rows count from the top, so y is flipped: in
    // a 240-row image, y = 0 is row 239.
    const glm::vec3 s = cam.WorldToScreenPoint(world);
    return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  }
};

TEST_F(EffectsGpu, TintMultipliesAndAddsAfterTheCamera) {
  Camera* cam = Cam({0, 0, 0});
  cam->backgroundColor = {0.4f, 0.6f, 0.2f, 1.0f};
  auto* tint = cam->gameObject()->AddComponent<ColorTintEffect>();
  tint->multiply = {0.5f, 1.0f, 0.25f, 1.0f};
  tint->add = {0.1f, 0.0f, 0.05f, 1.0f};
  Step();
  ImageRgba8 img = frame();
  keep(img, "effects_tint");
  // The scene has no geometry, so the centre pixel is the tinted background: 0.4 x 0.5 + 0.1 =
  // 0.3, 0.6 x 1 + 0 = 0.6 and 0.2 x 0.25 + 0.05 = 0.1.
  EXPECT_TRUE(near(img.at(160, 120), {0.3f, 0.6f, 0.1f})) << img.at(160, 120);

  tint->SetEnabled(false);
  // Another step is needed for a new frame; without it the image would still be the tinted one.
  Step();
  EXPECT_TRUE(near(frame().at(160, 120), {0.4f, 0.6f, 0.2f})) << "a disabled tint leaves the picture";
}

TEST_F(EffectsGpu, LineDrawsWherePlacedInWorldAndLocalSpace) {
  Camera* cam = Cam({0, 0, 0});
  GameObject* world = Spawn("World line");
  auto* a = world->AddComponent<LineRenderer>();
  a->positions = {{-1, 0, 5}, {1, 0, 5}};
  a->startWidth = a->endWidth = 0.2f;
  a->startColor = a->endColor = Color::red();
  GameObject* local = Spawn("Local line");
  // Both lines are given the same points, so the one unit between them in the picture can come
  // only from this object's position.
  local->transform()->SetPosition({0, 1, 0});
  auto* b = local->AddComponent<LineRenderer>();
  b->useWorldSpace = false;
  b->positions = {{-1, 0, 5}, {1, 0, 5}};
  b->startWidth = b->endWidth = 0.2f;
  b->startColor = b->endColor = Color::green();
  GameObject* masked = Spawn("Masked line");  // on a layer the camera leaves out
  masked->SetLayer(9);
  // Clears bit 9 and leaves the others set, so the objects on other layers are still drawn.
  cam->cullingMask = ~(1 << 9);
  auto* c = masked->AddComponent<LineRenderer>();
  c->positions = {{-1, -1, 5}, {1, -1, 5}};
  c->startWidth = c->endWidth = 0.2f;
  Step();
  const ImageRgba8 img = frame();
  keep(img, "effects_lines");
  EXPECT_TRUE(near(at(img, *cam, {0.5f, 0, 5}), {1, 0, 0})) << at(img, *cam, {0.5f, 0, 5});
  EXPECT_TRUE(near(at(img, *cam, {0.5f, 1, 5}), {0, 1, 0})) << "local points follow the object";
  // The lines are 0.2 wide, so each reaches 0.1 from its centre and this point halfway between is
  // 0.4 clear of both.
  EXPECT_TRUE(near(at(img, *cam, {0.5f, 0.5f, 5}), {0, 0, 0})) << "nothing between them";
  EXPECT_TRUE(near(at(img, *cam, {1.5f, 0, 5}), {0, 0, 0})) << "nothing past the end";
  EXPECT_TRUE(near(at(img, *cam, {0.5f, -1, 5}), {0, 0, 0})) << "the culling mask applies";
}

TEST_F(EffectsGpu, ParticlesAndTrailDrawAsTheirColours) {
  Camera* cam = Cam({0, 0, 0});
  ParticleSystem* ps = Particles({-1, 0, 5});
  ps->startSize = 0.5f;
  // Radius 0 removes the scatter and the start speed is 0, so the particle stays where the pixel
  // is sampled while the trail is being laid.
  ps->shapeRadius = 0.0f;
  ps->startColor = {0, 0, 1, 1};
  ps->Emit(1);
  GameObject* tracer = Spawn("Tracer");
  auto* trail = tracer->AddComponent<TrailRenderer>();
  trail->startWidth = trail->endWidth = 0.2f;
  trail->endColor = Color::white();
  for (float x : {0.5f, 1.0f, 1.5f, 2.0f}) {
    tracer->transform()->SetPosition({x, 0, 5});
    Step(1, kDt);
  }
  const ImageRgba8 img = frame();
  keep(img, "effects_particles_trail");
  EXPECT_TRUE(near(at(img, *cam, {-1, 0, 5}), {0, 0, 1})) << at(img, *cam, {-1, 0, 5});
  // Sampled between two of the places the object stopped at, so the ribbon joining them has to be
  // drawn, not just its points.
  EXPECT_TRUE(near(at(img, *cam, {1.2f, 0, 5}), {1, 1, 1})) << at(img, *cam, {1.2f, 0, 5});
  EXPECT_TRUE(near(at(img, *cam, {-1, 1, 5}), {0, 0, 0}));
}

TEST_F(EffectsGpu, TerrainChunkAheadDrawsAndTheOneBehindIsCulled) {
  Camera* cam = Cam({0, 2, 0});
  GameObject* go = Spawn("Ground");
  go->transform()->SetPosition({-16, 0, -16});
  auto* terrain = go->AddComponent<TerrainRenderer>();
  terrain->chunkCells = 16;
  terrain->material = {unlit({0.2f, 0.8f, 0.3f, 1.0f}), "ground"};
  // 17 columns and 33 rows over 32 x 32 units: cells are 2 units wide along X and 1 along Z. With
  // the object's offset, the two chunks meet at the camera's z = 0.
  ASSERT_TRUE(terrain->SetHeights(17, 33, 32.0f, 32.0f, std::vector<float>(17 * 33, 0.0f)));
  ASSERT_EQ(terrain->chunkCount(), 2);  // one 16-cell column, two rows: behind and ahead

  Step();
  const ImageRgba8 img = frame();
  keep(img, "effects_terrain");
  EXPECT_EQ(terrain->visibleChunkCount(), 1);
  // The count of draw calls shows that the chunk behind was never submitted, which the picture
  // alone could not tell.
  EXPECT_EQ(RenderSystem::Current()->lastFrame().drawCalls, 1) << "one chunk drawn";
  EXPECT_TRUE(near(at(img, *cam, {0, 0, 6}), {0.2f, 0.8f, 0.3f})) << at(img, *cam, {0, 0, 6});
  // Row 60 counts from the top, so it is in the upper half. The camera is level and the flat
  // ground lies below it, leaving the background here.
  EXPECT_TRUE(near(img.at(160, 60), {0, 0, 0})) << "sky above the horizon";
}

}  // namespace
