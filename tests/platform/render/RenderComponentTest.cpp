// The render components through the scene path: a fixture scene drawn
// offscreen, culling callbacks in headless runs, built-in shapes and the
// conversion of file meshes.
#include <fstream>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/assets/AssetCache.h"
#include "platform/core/Engine.h"
#include "platform/render/AssetConvert.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Projection.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/ContentRoots.h"
#include "support/GpuScene.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;

const std::filesystem::path kFixtures = std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures";

// A quad written the way the content generator writes glTF (X mirrored, counter-clockwise,
// v = 0 at the top), put in a content folder of its own for the tests that load it.
const std::filesystem::path& QuadModelRoot() {
  // Removed again when the test program ends.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder{[] {
    const auto dir = std::filesystem::temp_directory_path() / ("wildscope_quad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    std::ofstream(dir / "models/quad.gltf") <<
    "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"Quad\",\"mesh\":0}]"
    ",\"meshes\":[{\"name\":\"Quad\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2},\""
    "indices\":3,\"mode\":4}]}],\"buffers\":[{\"byteLength\":140,\"uri\":\"data:application/octet-stream;base64"
    ",AAAAvwAAAD8AAIBAAADAvwAAAD8AAIBAAADAvwAAAL8AAIBAAAAAvwAAAL8AAIBAAAAAAAAAAAAAAIC/AAAAAAAAAAAAAIC"
    "/AAAAAAAAAAAAAIC/AAAAAAAAAAAAAIC/AAAAAAAAAAAAAIA/AAAAAAAAgD8AAIA/AAAAAAAAgD8AAAIAAQAAAAMAAgA=\"}]"
    ",\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":48},{\"buffer\":0,\"byteOffset\":48,\"byteLen"
    "gth\":48},{\"buffer\":0,\"byteOffset\":96,\"byteLength\":32},{\"buffer\":0,\"byteOffset\":128,\"byteLength\":"
    "12}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\",\"min\":[-1.5,-0.5,"
    "4],\"max\":[-0.5,0.5,4]},{\"bufferView\":1,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"},{\"bufferVie"
    "w\":2,\"componentType\":5126,\"count\":4,\"type\":\"VEC2\"},{\"bufferView\":3,\"componentType\":5123,\"count\":"
    "6,\"type\":\"SCALAR\"}]}";
    return dir;
  }()};
  return folder.path;
}

void keep(const ImageRgba8& img, const std::string& name) {
  const char* dir = std::getenv("WILDSCOPE_RENDER_TEST_PNG");
  if (!dir) return;
  std::string error;
  writePng((std::filesystem::path(dir) / (name + ".png")).string(), img, error);
}

glm::vec3 rgb(glm::u8vec4 p) { return glm::vec3(p) / 255.0f; }
float brightness(glm::u8vec4 p) { return (p.r + p.g + p.b) / (3.0f * 255.0f); }
bool near(glm::u8vec4 p, glm::vec3 want, float tol = 0.04f) {
  const glm::vec3 d = glm::abs(rgb(p) - want);
  return d.x <= tol && d.y <= tol && d.z <= tol;
}

// Counts the render callbacks its object gets.
class RenderProbe : public Behaviour {
 public:
  int willRender = 0;
  int becameInvisible = 0;
  void OnWillRenderObject() override { ++willRender; }
  void OnBecameInvisible() override { ++becameInvisible; }
};

class RenderScene : public wildscope::testing::SceneFixture {
 protected:
  RenderScene() : SceneFixture(kFixtures) {}
  void SetUp() override {
    SceneFixture::SetUp();
    auto roots = ContentRoots::Get();
    roots.push_back(QuadModelRoot());
    ContentRoots::Set(roots);
    RegisterRenderTypes();
    RenderSettings::Reset();
    Screen::width = 320;
    Screen::height = 240;
  }

  GameObject* Cube(const std::string& name, glm::vec3 pos, int layer = 0) {
    GameObject* go = Spawn(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    auto* mr = go->AddComponent<MeshRenderer>();
    std::string error;
    mr->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
    go->AddComponent<RenderProbe>();
    return go;
  }
  Camera* Cam(const std::string& name, glm::vec3 pos, const std::string& tag = "MainCamera") {
    GameObject* go = Spawn(name);
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    return go->AddComponent<Camera>();
  }
  static RenderProbe& probe(GameObject* go) { return *go->GetComponent<RenderProbe>(); }
};

// ---- headless: culling and callbacks ----------------------------------------------------

TEST_F(RenderScene, WillRenderOnlyForWhatACameraSees) {
  Camera* cam = Cam("Camera", {0, 0, 0});
  cam->cullingMask = ~(1 << 9);
  GameObject* front = Cube("Front", {0, 0, 5});
  GameObject* behind = Cube("Behind", {0, 0, -5});
  GameObject* masked = Cube("Masked", {0, 0, 5}, 9);
  GameObject* aside = Cube("Aside", {30, 0, 5});  // outside the 60 degree view
  GameObject* off = Cube("Disabled", {0, 0, 5});
  off->GetComponent<MeshRenderer>()->SetEnabled(false);

  Step(3);
  EXPECT_EQ(probe(front).willRender, 3);
  EXPECT_TRUE(front->GetComponent<MeshRenderer>()->isVisible());
  for (GameObject* go : {behind, masked, aside, off}) {
    EXPECT_EQ(probe(go).willRender, 0) << go->name();
    EXPECT_FALSE(go->GetComponent<MeshRenderer>()->isVisible()) << go->name();
  }
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_EQ(RenderSystem::Current()->lastFrame().drawCalls, 0);  // no GPU: nothing drawn

  // A second camera that sees it makes a second call per frame.
  Cam("Second", {0, 0, -2}, "Untagged");
  Step();
  EXPECT_EQ(probe(front).willRender, 5);
  EXPECT_EQ(Camera::main(), cam);
}

// The headless program: only renderers someone listens to are culled, and they hear the same.
TEST_F(RenderScene, WhenNothingDrawsListenersStillHearWhatTheCamerasSee) {
  RenderSystem::SetNothingDraws(true);
  struct Back {
    ~Back() { RenderSystem::SetNothingDraws(false); }
  } back;
  Cam("Camera", {0, 0, 0});
  GameObject* heard = Cube("Heard", {0, 0, 5});
  GameObject* plain = Spawn("Plain");
  plain->transform()->SetPosition({0, 0, 5});
  std::string error;
  auto* mr = plain->AddComponent<MeshRenderer>();
  mr->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  Step(2);
  EXPECT_EQ(probe(heard).willRender, 2);
  EXPECT_TRUE(heard->GetComponent<MeshRenderer>()->isVisible());
  EXPECT_FALSE(mr->isVisible()) << "nobody listens: not culled";
  heard->transform()->SetPosition({0, 0, -5});
  Step(2);
  EXPECT_EQ(probe(heard).willRender, 2);
  EXPECT_EQ(probe(heard).becameInvisible, 1);
}

TEST_F(RenderScene, BecameInvisibleOnceWhenItLeavesEveryView) {
  Cam("Camera", {0, 0, 0});
  GameObject* box = Cube("Box", {0, 0, 5});
  Step(2);
  ASSERT_EQ(probe(box).willRender, 2);

  box->transform()->SetPosition({0, 0, -5});
  Step(3);
  EXPECT_EQ(probe(box).willRender, 2);
  EXPECT_EQ(probe(box).becameInvisible, 1);
  EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());

  box->transform()->SetPosition({0, 0, 5});
  Step();
  EXPECT_EQ(probe(box).willRender, 3);
  // Hiding the renderer counts as leaving the view.
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  Step();
  EXPECT_EQ(probe(box).becameInvisible, 2);
}

TEST_F(RenderScene, CameraMainNeedsTagAndEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = Cam("Plain", {0, 0, 0}, "Untagged");
  Camera* first = Cam("First", {0, 0, 0});
  Camera* second = Cam("Second", {0, 0, 0});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST_F(RenderScene, ScreenAndWorldPointsAgree) {
  Camera* cam = Cam("Camera", {1, 2, 3});
  cam->transform()->SetRotation(Euler(10, 30, 0));
  const glm::vec3 p(4, 1, 20);
  const glm::vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_GT(s.z, 0.0f);
  const glm::vec3 back = cam->ScreenToWorldPoint(s);
  EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
  const Ray ray = cam->ScreenPointToRay(s);
  EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(p - ray.origin))), 0.0f, 1e-4f);
  // The view centre is straight ahead.
  const glm::vec3 ahead = cam->ViewportToWorldPoint({0.5f, 0.5f, 10.0f});
  EXPECT_NEAR(glm::distance(ahead, cam->transform()->position() + cam->transform()->forward() * 10.0f), 0.0f, 1e-3f);

  // A render texture target sets the pixel size, headless too.
  cam->targetTexture = RenderTexture::Create(64, 32);
  cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_EQ(cam->pixelWidth(), 32);
  EXPECT_EQ(cam->pixelHeight(), 32);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(RenderScene, SceneFieldsReadBuiltinAssetsAndRefuseUnknownOnes) {
  struct Case {
    const char* mesh;
    const char* material;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {"builtin/sphere", "builtin/lit#336699", ""},
      {"builtin/cone", "builtin/lit", "builtin/cone"},
      {"builtin/cube", "builtin/lit#zz", "builtin/lit#zz"},
      {"models/quad.gltf#Quad", "builtin/unlit", ""},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"objects": [{"name": "R", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": {"asset": ")") + c.mesh + R"("}, "materials": [{"asset": ")" + c.material + R"("}]}}]}]})";
    std::string error;
    auto objects = LoadText(text, &error);
    if (*c.error == 0) {
      ASSERT_EQ(objects.size(), 1u) << c.mesh << ": " << error;
      auto* mr = objects[0]->GetComponent<MeshRenderer>();
      ASSERT_TRUE(mr && mr->mesh && mr->materials.size() == 1 && mr->materials[0]) << c.mesh;
      Destroy(objects[0]);
      Step();
    } else {
      EXPECT_TRUE(objects.empty()) << c.mesh;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// ---- built-in shapes and file meshes --------------------------------------------------------

// The renderer's front faces: the winding's normal agrees with the vertex normals.
TEST(BuiltinMeshes, FacesWindClockwiseOutwardAfterConversion) {
  for (const char* name : {"builtin/cube", "builtin/sphere", "builtin/quad", "builtin/plane"}) {
    std::string error;
    auto mesh = BuiltinMesh(name, error);
    ASSERT_TRUE(mesh) << error;
    const RenderMeshData m = ToRenderMesh(*mesh);
    ASSERT_FALSE(m.indices.empty()) << name;
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
      const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      const glm::vec3 face = glm::cross(b - a, c - a);
      if (glm::length(face) > 1e-9f && glm::dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    const MeshData::Bounds b = mesh->bounds;
    EXPECT_LT(b.min.x, b.max.x) << name;
  }
}

// ---- offscreen: drawing through the components ---------------------------------------------

class RenderSceneGpu : public wildscope::testing::GpuScene<RenderScene, 320, 240> {};

TEST_F(RenderSceneGpu, LitBoxInFogFromSceneFile) {
  ASSERT_TRUE(LoadScene("lit_box"));
  Step();
  const ImageRgba8 img = frame();
  keep(img, "component_lit_box");
  ASSERT_EQ(img.width, 320);
  EXPECT_GT(RenderSystem::Current()->lastFrame().drawCalls, 0);

  // Where the faces are, from the camera (image rows run top down).
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  const glm::vec3 lit = cam->WorldToScreenPoint({-0.3f, 0.0f, 5.7f});
  const glm::vec3 dark = cam->WorldToScreenPoint({0.3f, 0.0f, 5.7f});
  EXPECT_NEAR(lit.x, 148, 2);  // the same as the projection computed by hand
  const auto px = [&](glm::vec3 s) { return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y)); };
  const glm::u8vec4 litPx = px(lit), darkPx = px(dark);
  EXPECT_GT(brightness(litPx), brightness(darkPx) + 0.25f) << "lit " << int(litPx.r) << " dark " << int(darkPx.r);
  EXPECT_GT(brightness(darkPx), 0.1f);  // the ambient light still shows it

  // The wall 400 m away is all fog; the sky above it is the camera's background.
  EXPECT_TRUE(near(img.at(10, 150), {0.7f, 0.6f, 0.5f})) << int(img.at(10, 150).r);
  EXPECT_TRUE(near(img.at(10, 10), {0.1f, 0.1f, 0.3f})) << int(img.at(10, 10).b);
}

// A quad written as the content generator writes glTF (X mirrored, counter-
// clockwise, v = 0 at the top) shows where it stands, front side up, upright.
TEST_F(RenderSceneGpu, FileQuadDrawsWhereAndHowItWasAuthored) {
  AssetCache cache({QuadModelRoot()});
  auto mesh = cache.LoadMesh("models/quad.gltf#Quad");
  ASSERT_TRUE(mesh.asset) << mesh.error;

  RenderImage tex;  // top row red, bottom row blue
  tex.width = 1;
  tex.height = 2;
  tex.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  const TextureHandle t = renderer_->createTexture(tex, {TextureFilter::Nearest, TextureWrap::Clamp});
  const MeshHandle h = renderer_->createMesh(ToRenderMesh(*mesh.asset));
  ASSERT_TRUE(t && h);
  Material m("unlit");
  m.setTexture("_MainTex", t);

  CameraSetup cam;
  cam.background = {0, 0, 0, 1};
  cam.view = viewFromTransform({0, 0, 0}, glm::quat(1, 0, 0, 0));
  cam.projection = perspectiveProjection(60.0f, 320.0f / 240.0f, 0.3f, 100.0f);
  renderer_->beginFrame();
  renderer_->beginCamera(cam);
  renderer_->drawMesh(h, 0, m, glm::mat4(1.0f));
  renderer_->endCamera();
  const ImageRgba8 img = frame();
  keep(img, "component_file_quad");
  renderer_->destroy(h);
  renderer_->destroy(t);

  // The quad spans x in [0.5, 1.5], y in [-0.5, 0.5] at z = 4: right of the centre.
  const glm::mat4 vp = cam.projection * cam.view;
  auto at = [&](glm::vec3 p) {
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 320);
    const int y = static_cast<int>((c.y / c.w * 0.5f + 0.5f) * 240);
    return img.at(x, 239 - y);
  };
  EXPECT_TRUE(near(at({1.0f, 0.25f, 4.0f}), {1, 0, 0})) << "upper half shows the top row";
  EXPECT_TRUE(near(at({1.0f, -0.25f, 4.0f}), {0, 0, 1})) << "lower half shows the bottom row";
  EXPECT_TRUE(near(at({-1.0f, 0.0f, 4.0f}), {0, 0, 0})) << "nothing on the mirrored side";
}

// Transparent renderers draw after the opaque ones whatever order they came in,
// so the box behind shows through the glass in front of it.
TEST_F(RenderSceneGpu, TransparentDrawsOverOpaqueBehindIt) {
  Cam("Camera", {0, 0, 0})->clearFlags = CameraClearFlags::SolidColor;
  RenderSettings::ambientLight = Color::white();  // the glass is lit; no sun needed
  auto glass = std::make_shared<MaterialData>();
  glass->shader = "transparent";
  glass->colors["_Color"] = {1, 0, 0, 0.5f};
  auto blue = std::make_shared<MaterialData>();
  blue->shader = "unlit";
  blue->colors["_Color"] = {0, 0, 1, 1};
  std::string error;
  GameObject* front = Spawn("Glass");  // made first, nearest the camera
  front->transform()->SetPosition({0, 0, 3});
  auto* fr = front->AddComponent<MeshRenderer>();
  fr->mesh = {BuiltinMesh("builtin/quad", error), "builtin/quad"};
  fr->materials = {{glass, "glass"}};
  GameObject* back = Spawn("Box");
  back->transform()->SetPosition({0, 0, 6});
  back->transform()->SetLocalScale({3, 3, 3});
  auto* br = back->AddComponent<MeshRenderer>();
  br->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  br->materials = {{blue, "blue"}};

  Step();
  const ImageRgba8 img = frame();
  keep(img, "component_transparent");
  const glm::vec3 centre = rgb(img.at(160, 120));
  EXPECT_GT(centre.r, 0.3f) << "the glass is drawn";
  EXPECT_GT(centre.b, 0.3f) << "the box shows through it";
}

// A material without the depth test ("_ZTest" 0) shows through what stands in front of it,
// whichever was made first: the thermal view's organ markers inside a body.
TEST_F(RenderSceneGpu, NoDepthTestMaterialShowsThroughTheBodyInFront) {
  Cam("Camera", {0, 0, 0})->clearFlags = CameraClearFlags::SolidColor;
  auto marker = std::make_shared<MaterialData>();
  marker->shader = "unlit";
  marker->colors["_Color"] = {1, 0, 0, 1};
  marker->floats["_ZTest"] = 0.f;
  auto body = std::make_shared<MaterialData>();
  body->shader = "unlit";
  body->colors["_Color"] = {0, 0, 1, 1};
  std::string error;
  GameObject* inside = Spawn("Marker");  // made first, behind the body
  inside->transform()->SetPosition({0, 0, 6});
  auto* mr = inside->AddComponent<MeshRenderer>();
  mr->mesh = {BuiltinMesh("builtin/sphere", error), "builtin/sphere"};
  mr->materials = {{marker, "marker"}};
  GameObject* front = Spawn("Body");
  front->transform()->SetPosition({0, 0, 4});
  front->transform()->SetLocalScale({3, 3, 0.5f});
  auto* br = front->AddComponent<MeshRenderer>();
  br->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
  br->materials = {{body, "body"}};

  Step();
  const ImageRgba8 img = frame();
  keep(img, "component_no_depth_test");
  EXPECT_TRUE(near(img.at(160, 120), {1, 0, 0})) << "the marker is drawn over the body";
  EXPECT_TRUE(near(img.at(160, 40), {0, 0, 1})) << "the body around it is still there";
}

// A first-person camera that only clears depth over the world's view (the rifle) is drawn before
// the world, which the rasterizer then skips behind it: the picture is as if drawn after. Its
// body stays in front of markers drawn without the depth test, and its glass shows the world.
TEST_F(RenderSceneGpu, OverlayCameraStaysInFrontOfTheWorldDrawnAfterIt) {
  Camera* world = Cam("Camera", {0, 0, 0});
  world->clearFlags = CameraClearFlags::SolidColor;
  world->cullingMask = ~(1 << 8);
  Camera* gun = Cam("Gun", {0, 0, 0}, "Untagged");
  gun->clearFlags = CameraClearFlags::Depth;
  gun->depth = 1;
  gun->cullingMask = 1 << 8;
  gun->nearClipPlane = 0.01f;
  gun->farClipPlane = 5;
  auto material = [](glm::vec4 color, const char* shader = "unlit", float zTest = 1.f) {
    auto m = std::make_shared<MaterialData>();
    m->shader = shader;
    m->colors["_Color"] = color;
    if (zTest < 1.f) m->floats["_ZTest"] = zTest;
    return Asset<MaterialData>{m, shader};
  };
  std::string error;
  auto place = [&](const char* name, const char* mesh, glm::vec3 at, glm::vec3 scale, Asset<MaterialData> m, int layer) {
    GameObject* go = Spawn(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    go->SetLayer(layer);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = {BuiltinMesh(mesh, error), mesh};
    mr->materials = {m};
  };
  place("Marker", "builtin/sphere", {0, 0, 6}, glm::vec3(1), material({1, 0, 0, 1}, "unlit", 0.f), 0);
  place("Body", "builtin/cube", {0, 0, 4}, {3, 3, 0.5f}, material({0, 0, 1, 1}), 0);
  place("Stock", "builtin/cube", {0, 0, 1}, glm::vec3(0.1f), material({0, 1, 0, 1}), 8);
  place("Lens", "builtin/quad", {0.25f, 0, 1}, glm::vec3(0.1f), material({1, 0, 0, 0.5f}, "transparent"), 8);
  RenderSettings::ambientLight = Color::white();  // the lens is lit; no sun needed

  Step();
  const ImageRgba8 img = frame();
  keep(img, "component_overlay_camera");
  auto at = [&](glm::vec3 p) {
    const glm::vec3 s = world->WorldToScreenPoint(p);
    return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  };
  EXPECT_TRUE(near(at({0, 0, 1}), {0, 1, 0})) << "the stock covers the marker seen through the body";
  EXPECT_TRUE(near(at({0.42f, 0, 6}), {1, 0, 0})) << "the marker beside the stock still shows";
  const glm::vec3 lens = rgb(at({0.25f, 0, 1}));
  EXPECT_GT(lens.r, 0.3f) << "the lens is drawn";
  EXPECT_GT(lens.b, 0.3f) << "the world's body shows through it";
  EXPECT_TRUE(near(at({-0.8f, 0.6f, 3.75f}), {0, 0, 1})) << "the world around is as drawn";
}

// The camera's clear: the skybox's +Z face straight ahead, the background
// colour without a skybox, and a render texture target kept apart from the screen.
TEST_F(RenderSceneGpu, SkyboxBackgroundAndRenderTextureTargets) {
  auto face = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<TextureData>();
    t->width = t->height = 1;
    t->pixels = {r, g, b, 255};
    return t;
  };
  auto cube = std::make_shared<CubemapData>();
  cube->size = 1;
  for (int i = 0; i < 6; ++i) cube->faces[i] = face(40, 40, 40);
  cube->faces[CubemapData::PZ] = face(250, 200, 0);
  auto sky = std::make_shared<MaterialData>();
  sky->shader = "skybox";
  sky->cubemaps["_Tex"] = {"sky/test", cube};
  RenderSettings::skybox = {sky, "sky"};

  Camera* cam = Cam("Camera", {0, 0, 0});
  cam->clearFlags = CameraClearFlags::Skybox;
  Camera* side = Cam("To Texture", {0, 0, 0}, "Untagged");
  side->clearFlags = CameraClearFlags::SolidColor;
  side->backgroundColor = {0, 1, 0, 1};
  side->targetTexture = RenderTexture::Create(64, 32);

  Step();
  ImageRgba8 img = frame();
  EXPECT_TRUE(near(img.at(160, 120), {250 / 255.0f, 200 / 255.0f, 0.0f}, 0.08f)) << int(img.at(160, 120).r);
  const RenderTextureHandle rt = side->targetTexture->handle();
  ASSERT_TRUE(rt);
  const ImageRgba8 tex = renderer_->readPixels(RenderTarget::of(rt));
  EXPECT_EQ(tex.width, 64);
  EXPECT_EQ(tex.height, 32);
  EXPECT_TRUE(near(tex.at(32, 16), {0, 1, 0}));

  RenderSettings::skybox = {};  // no skybox: the background colour
  cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  Step();
  img = frame();
  EXPECT_TRUE(near(img.at(160, 120), {0.2f, 0.4f, 0.6f}));

  // Without a GPU the texture keeps its size and has no GPU copy.
  RenderSystem::AttachGpu(nullptr);
  EXPECT_FALSE(side->targetTexture->handle());
  EXPECT_EQ(side->pixelWidth(), 64);
}

// The shadow-mapped levels draw the same scene with the lit face still the brighter.
TEST_F(RenderSceneGpu, ShadowLevelsKeepTheSunlitSide) {
  ASSERT_TRUE(LoadScene("lit_box"));
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  for (int level : {0, 4, 5}) {
    QualitySettings::SetQualityLevel(level);
    Step();
    const ImageRgba8 img = frame();
    keep(img, "component_lit_box_q" + std::to_string(level));
    const glm::vec3 lit = cam->WorldToScreenPoint({-0.3f, 0.0f, 5.7f});
    const glm::vec3 dark = cam->WorldToScreenPoint({0.3f, 0.0f, 5.7f});
    const auto px = [&](glm::vec3 s) { return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y)); };
    EXPECT_GT(brightness(px(lit)), brightness(px(dark)) + 0.25f) << "level " << level;
  }
  QualitySettings::SetQualityLevel(3);
}

}  // namespace
