// Instanced vegetation through the render step: a mesh near, an impostor card far, switched at a
// distance the quality level sets; cells and the shadow map cull as the camera does.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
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

std::string Rgb(glm::u8vec4 p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); }

class Vegetation : public wildscope::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterRenderTypes();
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(1, 1, 1, 1);
    Screen::width = 64;
    Screen::height = 48;
    quality_ = QualitySettings::GetQualityLevel();
  }
  void TearDown() override {
    QualitySettings::SetQualityLevel(quality_);
    SceneFixture::TearDown();
  }
  // A level of one plant at the origin: a 30 m cube (near) or a 30 m quad card (far).
  InstancedMeshRenderer* Level(const std::string& name, const std::string& mesh, const std::string& colour) {
    GameObject* go = Spawn(name);
    auto* r = go->AddComponent<InstancedMeshRenderer>();
    std::string error;
    r->mesh = {BuiltinMesh(mesh, error), mesh};
    r->materials = {{BuiltinMaterial("builtin/lit#" + colour, error), "builtin/lit#" + colour}};
    r->lodByQuality = true;
    r->SetInstances({{{0, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(30.0f)}});
    return r;
  }
  int quality_ = 3;
};

class VegetationGpu : public wildscope::testing::GpuScene<Vegetation, 64, 48> {};

// 50 m at the default quality; half that at the lowest, half again as far at the highest. Past the
// switch the card draws (blue), before it the mesh (red); a card's clear texels are holes.
TEST_F(VegetationGpu, MeshNearCardFarAtTheQualityDistance) {
  auto* near = Level("Near", "builtin/cube", "ff0000");
  near->cullDistance = 50.0f;
  auto* far = Level("Far", "builtin/quad", "0000ff");
  far->minDistance = 50.0f;
  far->cutout = true;
  far->castShadows = false;
  Camera* cam = BlackEye();
  struct Case {
    int quality;
    float distance;
    char expected;  // 'r' mesh, 'b' card, '-' nothing
  };
  const Case cases[] = {{3, 40.0f, 'r'}, {3, 70.0f, 'b'}, {0, 40.0f, 'b'}, {0, 20.0f, 'r'}, {5, 70.0f, 'r'}, {5, 95.0f, 'b'}};
  for (const Case& c : cases) {
    QualitySettings::SetQualityLevel(c.quality);
    cam->transform()->SetPosition({0, 0, -c.distance});
    Step();
    const ImageRgba8 img = frame();
    const glm::u8vec4 px = img.at(img.width / 2, img.height / 2);
    const char seen = px.r > 100 && px.b < 60 ? 'r' : px.b > 100 && px.r < 60 ? 'b' : '-';
    EXPECT_EQ(seen, c.expected) << "quality " << c.quality << " at " << c.distance << " m: " << Rgb(px);
  }
  // A card whose texels are under half alpha leaves the background.
  std::string error;
  far->materials = {{BuiltinMaterial("builtin/lit#0000ff40", error), "builtin/lit#0000ff40"}};
  QualitySettings::SetQualityLevel(3);
  cam->transform()->SetPosition({0, 0, -70.0f});
  Step();
  const glm::u8vec4 px = frame().at(32, 24);
  EXPECT_LT(px.b, 30) << "cut out: " << Rgb(px);
}

// The sun's shadow map takes the casters in its own frustum: a tree behind the camera still shades
// the ground the camera looks at; one that casts no shadow leaves it lit.
TEST_F(VegetationGpu, CastersOutOfViewShadeTheGroundInView) {
  QualitySettings::SetQualityLevel(4);
  RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  GameObject* sun = Spawn("Sun");
  sun->AddComponent<Light>()->shadows = LightShadows::Hard;
  sun->transform()->SetRotation(Euler(45, -90, 0));  // light travels down toward -x
  GameObject* ground = Spawn("Ground");
  ground->transform()->SetPosition({0, -0.05f, 0});
  ground->transform()->SetLocalScale({20, 0.1f, 20});
  auto* slab = ground->AddComponent<MeshRenderer>();
  std::string error;
  slab->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  slab->materials = {{BuiltinMaterial("builtin/lit#ffffff", error), "builtin/lit#ffffff"}};
  auto* tree = Level("Tree", "builtin/cube", "ff0000");
  tree->SetInstances({{{3, 3, 0}, Quaternion(1, 0, 0, 0), Vector3(2.0f)}});  // above and behind the eye
  Camera* cam = BlackEye();
  cam->fieldOfView = 20.0f;
  cam->transform()->SetPosition({0, 2, 0});
  cam->transform()->SetRotation(Euler(90, 0, 0));  // straight down at the origin
  int lit[2] = {0, 0};
  for (const bool casts : {false, true}) {
    tree->castShadows = casts;
    Step();
    const glm::u8vec4 px = frame().at(32, 24);
    lit[casts] = px.r + px.g + px.b;
    EXPECT_EQ(tree->visibleInstanceCount(), 0) << "the tree is out of view";
  }
  EXPECT_LT(lit[1], lit[0] / 2) << "shaded " << lit[1] << ", lit " << lit[0];
}

// Cells drop out whole, and the near end of a range is each instance's, not its cell's.
TEST_F(Vegetation, CellsCullWholeAndKeepEachInstancesRange) {
  Camera* cam = BlackEye();
  cam->transform()->SetPosition({0, 1, 0});
  GameObject* go = Spawn("Trees");
  auto* trees = go->AddComponent<InstancedMeshRenderer>();
  std::string error;
  trees->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  trees->cellSize = 100.0f;
  std::vector<MeshInstance> list;
  for (float z : {20.0f, 60.0f, 140.0f, 180.0f, -60.0f}) list.push_back({{0, 0, z}});
  trees->SetInstances(list);
  struct Case {
    float minDistance, cullDistance;
    int kept;
  };
  // Cells: z in [0, 100) holds 20 and 60; [100, 200) holds 140 and 180; the one behind is out of view.
  const Case cases[] = {{0, 0, 4}, {0, 100, 2}, {50, 0, 3}, {150, 0, 1}, {50, 150, 2}};
  for (const Case& c : cases) {
    trees->minDistance = c.minDistance;
    trees->cullDistance = c.cullDistance;
    std::vector<glm::mat4> kept;
    EXPECT_EQ(trees->CullInstances(RenderView::Of(*cam), kept), c.kept) << c.minDistance << " to " << c.cullDistance;
  }
  EXPECT_EQ(trees->cellCount(), 3);
}

}  // namespace
