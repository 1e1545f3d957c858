// Offscreen 1280x720 frame rate: the real gameplay view and a synthetic hunting scene, each against
// a frame that only clears and presents, measured in the same run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "GameTypes.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/brenk_Game_Controller.h"
#include "platform/app/AppSession.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/render/QualitySettings.h"
#include "state/GlobalScripts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/InstancedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Projection.h"
#include "platform/render/Renderer.h"
#include "platform/render/MeshShapes.h"

namespace {

using namespace platform;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kTerrainSize = 1200.0f;
constexpr int kChunks = 8;          // 8 x 8 chunks of 150 m
constexpr int kCellsPerChunk = 50;  // 3 m cells
constexpr int kTrees = 2000;
constexpr int kAnimals = 50;

float terrainHeight(float x, float z) {
  return 12.0f * std::sin(x * 0.011f) * std::cos(z * 0.013f) + 4.0f * std::sin(x * 0.05f + z * 0.03f);
}

struct Scene {
  std::unique_ptr<GpuContext> context;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Font> font;
  std::vector<MeshHandle> chunks;
  MeshHandle tree, animal;
  std::vector<glm::mat4> trees;
  std::vector<glm::mat4> animals;
  Material ground{"lit"}, bark{"lit"}, fur{"lit"};
  TextureHandle hudTexture;
  glm::mat4 view{1}, proj{1};
  std::string error;

  bool build() {
    context = GpuContext::createOffscreen(kWidth, kHeight, error);
    if (!context) return false;
    renderer = Renderer::create(*context, error);
    if (!renderer) return false;
    font = Font::loadDefault(error);
    if (!font) return false;
    const float chunkSize = kTerrainSize / kChunks;
    for (int cz = 0; cz < kChunks; ++cz)
      for (int cx = 0; cx < kChunks; ++cx) {
        const glm::vec3 origin(-kTerrainSize / 2 + cx * chunkSize, 0, -kTerrainSize / 2 + cz * chunkSize);
        chunks.push_back(renderer->createMesh(render_test::grid(kCellsPerChunk, chunkSize, origin, terrainHeight)));
      }
    // A tree: trunk and a crown of two boxes.
    RenderMeshData t = render_test::box({0.3f, 2.0f, 0.3f}, {0.4f, 0.25f, 0.1f, 1});
    RenderMeshData crown = render_test::box({1.8f, 2.5f, 1.8f}, {0.1f, 0.4f, 0.15f, 1});
    for (auto& p : crown.positions) p.y += 5.5f;
    for (auto& i : crown.indices) i += static_cast<std::uint32_t>(t.positions.size());
    t.positions.insert(t.positions.end(), crown.positions.begin(), crown.positions.end());
    t.normals.insert(t.normals.end(), crown.normals.begin(), crown.normals.end());
    t.uvs.insert(t.uvs.end(), crown.uvs.begin(), crown.uvs.end());
    t.colors.insert(t.colors.end(), crown.colors.begin(), crown.colors.end());
    t.indices.insert(t.indices.end(), crown.indices.begin(), crown.indices.end());
    tree = renderer->createMesh(t, "tree");
    animal = renderer->createMesh(render_test::sphere(0.8f, 12, 16, {0.55f, 0.4f, 0.25f, 1}), "animal");

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-kTerrainSize / 2 + 5, kTerrainSize / 2 - 5);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831f);
    for (int i = 0; i < kTrees; ++i) {
      const float x = spread(rng), z = spread(rng);
      trees.push_back(glm::rotate(glm::translate(glm::mat4(1), {x, terrainHeight(x, z), z}), angle(rng), {0, 1, 0}));
    }
    std::uniform_real_distribution<float> near(-150.0f, 150.0f);
    for (int i = 0; i < kAnimals; ++i) {
      const float x = near(rng), z = near(rng) + 200.0f;
      animals.push_back(glm::scale(glm::translate(glm::mat4(1), {x, terrainHeight(x, z) + 0.9f, z}), {1.6f, 1, 0.8f}));
    }
    ground.setColor("_Color", {0.35f, 0.45f, 0.25f, 1});
    fur.setFloat("_Glossiness", 0.2f);
    hudTexture = renderer->createTexture({2, 2, std::vector<std::uint8_t>(16, 255)});

    const glm::vec3 eye(0, terrainHeight(0, -100) + 6.0f, -100);
    view = viewFromTransform(eye, glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    proj = perspectiveProjection(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, 2000.0f);
    return true;
  }

  void clearOnly() {
    renderer->beginFrame();
    CameraSetup cam;
    renderer->beginCamera(cam);
    renderer->endCamera();
    context->present();
    context->finish();
  }

  void frame(int quality) {
    Environment env;
    env.fog = true;
    env.fogDensity = 0.004f;
    env.fogColor = {0.6f, 0.65f, 0.7f, 1};
    env.sunDirection = {0.4f, -0.8f, 0.3f};
    env.quality = quality;
    renderer->beginFrame();
    renderer->setEnvironment(env);
    if (quality >= 4) {
      renderer->beginShadowPass(sunShadowMatrix(env.sunDirection, {0, 0, 100}, 250.0f), 2048);
      renderer->drawShadowCasterInstanced(tree, 0, trees);
      renderer->drawShadowCasterInstanced(animal, 0, animals);
      renderer->endShadowPass();
    }
    CameraSetup cam;
    cam.background = env.fogColor;
    cam.view = view;
    cam.projection = proj;
    renderer->beginCamera(cam);
    for (MeshHandle c : chunks) renderer->drawMesh(c, 0, ground, glm::mat4(1));
    renderer->drawMeshInstanced(tree, 0, bark, trees);
    for (const glm::mat4& a : animals) renderer->drawMesh(animal, 0, fur, a);
    renderer->endCamera();
    renderer->beginUi(RenderTarget::screen());
    renderer->drawUiRect({20, 20, 300, 80}, {0, 0, 0, 0.5f});
    renderer->drawUiImage({kWidth - 120.0f, 20, 100, 100}, hudTexture, {1, 1, 1, 0.8f}, FillMode::Radial360, 0.7f);
    renderer->drawUiImage({20, kHeight - 40.0f, 400, 16}, hudTexture, {0.9f, 0.2f, 0.2f, 1}, FillMode::Horizontal, 0.6f);
    renderer->drawUiRect({kWidth / 2.0f - 1, kHeight / 2.0f - 20, 2, 40}, {1, 1, 1, 1});
    renderer->drawUiText(*font, "Red deer  312 m", {30, 60, 280, 30}, 22, {1, 1, 1, 1});
    renderer->drawUiText(*font, "Wind 3 m/s E", {30, 25, 280, 30}, 18, {0.9f, 0.9f, 0.6f, 1});
    renderer->drawUiText(*font, "00:42", {kWidth - 200.0f, kHeight - 60.0f, 180, 40}, 32, {1, 1, 1, 1},
                         TextAlign::MiddleRight);
    renderer->endUi();
    context->present();
    context->finish();
  }
};

Scene& scene() {
  static Scene s;
  static const bool ok = s.build();
  if (!ok && s.error.empty()) s.error = "scene build failed";
  return s;
}

// CPU seconds of every thread of the process (the software rasterizer's workers included): on a
// shared machine this moves less with the load than the wall clock does.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

void BM_ClearAndPresent(benchmark::State& state) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  s.clearOnly();
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) s.clearOnly();
  state.counters["all_threads_cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HuntingScene(benchmark::State& state) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  const int quality = static_cast<int>(state.range(0));
  s.frame(quality);  // warm up: shader variants, atlas upload
  // WILDSCOPE_BENCH_PNG=folder keeps a picture of the measured frame.
  if (const char* dir = std::getenv("WILDSCOPE_BENCH_PNG")) {
    std::string err;
    writePng(std::string(dir) + "/hunting_scene_q" + std::to_string(quality) + ".png",
             s.renderer->readPixels(RenderTarget::screen()), err);
  }
  for (auto _ : state) s.frame(quality);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = s.renderer->stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(s.renderer->stats().triangles);
}

// The render step without a GPU: culling N mesh renderers (a grid, about a
// third of it in view) for one camera, with OnWillRenderObject calls.
void BM_CullingHeadless(benchmark::State& state) {
  using namespace platform;
  RegisterCoreTypes();
  RegisterRenderTypes();
  RenderSystem::AttachGpu(nullptr);
  Engine engine;
  std::string err;
  const auto cube = BuiltinMesh("builtin/cube", err);
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition({(i % side - side / 2) * 3.0f, 0.0f, (i / side - side / 2) * 3.0f});
    go->AddComponent<MeshRenderer>()->mesh = {cube, "builtin/cube"};
  }
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->farClipPlane = 2000.0f;
  engine.Frame(1.0 / 60.0);  // Start
  RenderSystem& rs = RenderSystem::Of(engine);
  for (auto _ : state) rs.Render();
  state.counters["visible"] = rs.lastFrame().visible;
  state.counters["renderers/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}

// The shipped gameplay scene at level 0, started, seen from the player start: what a player's
// frame costs (game logic included), on the same GPU context as the clear-only frame. The level
// is dressed as forest (what a new player gets; snow opens later) or as snow.
struct Gameplay {
  std::filesystem::path data;
  std::unique_ptr<AppSession> session;
  bool forest = true;
  bool warm = false;  // past the objective panel and the first second

  bool open(Scene& s, bool inForest) {
    static const bool registered = [] {
      game::RegisterGameTypes();
      return true;
    }();
    (void)registered;
    close();
    data = std::filesystem::temp_directory_path() / ("wildscope_bench_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    game::GlobalScripts::CurrLevelIndex = 0;
    game::brenk_Game_Controller::Forest = forest = inForest;
    warm = false;
    Screen::width = kWidth;
    Screen::height = kHeight;
    RenderSystem::AttachGpu(s.renderer.get());
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.contentRoots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    o.dataDir = data;
    o.afterLoad = [] {
      Time::timeScale = 1.f;
      game::GlobalScripts::GameStarted = true;
    };
    session = std::make_unique<AppSession>(o);
    return session->sceneLoaded();
  }
  // The objective panel's OK, as the player presses it: the view after it is what a hunt draws.
  static void pressObjectiveOk() {
    if (auto* ui = game::brenk_GamePlay_UI_Handler::instance.get()) ui->OnObjectiveOk();
  }
  void frame(Scene& s) {
    session->engine().Frame(1.0 / 60.0);
    s.context->present();
    s.context->finish();
  }
  void close() {
    session.reset();
    RenderSystem::AttachGpu(nullptr);
    std::error_code ec;
    if (!data.empty()) std::filesystem::remove_all(data, ec);
  }
  ~Gameplay() { close(); }
};

Gameplay& gameplay() {
  static Gameplay g;
  return g;
}

const char* environmentName(bool forest) { return forest ? "forest" : "snow"; }

// The gameplay frame at `quality` in the forest or snow, the 3D view at `renderScale`.
void gameplayView(benchmark::State& state, int quality, bool forest, float renderScale) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  Gameplay& g = gameplay();
  if ((!g.session || g.forest != forest) && !g.open(s, forest))
    return state.SkipWithError("the scene brenk_GamePlay did not load");
  if (!g.warm) {
    g.frame(s);
    Gameplay::pressObjectiveOk();
    for (int i = 0; i < 90; ++i) g.frame(s);  // past the first second
    g.warm = true;
  }
  state.SetLabel(environmentName(forest));
  const int before = QualitySettings::GetQualityLevel();
  QualitySettings::SetQualityLevel(quality);
  QualitySettings::SetRenderScale(renderScale);
  for (int i = 0; i < 3; ++i) g.frame(s);
  if (const char* dir = std::getenv("WILDSCOPE_BENCH_PNG")) {
    std::string err;
    const std::string scaled = renderScale < 1.0f ? "_s" + std::to_string(std::lround(renderScale * 100.0f)) : "";
    writePng(std::string(dir) + "/gameplay_view_" + environmentName(forest) + "_q" + std::to_string(quality) + scaled + ".png",
             s.renderer->readPixels(RenderTarget::screen()), err);
  }
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) g.frame(s);
  state.counters["all_threads_cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = s.renderer->stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(s.renderer->stats().triangles);
  state.counters["texture_MiB"] = static_cast<double>(s.renderer->textureBytes()) / (1024.0 * 1024.0);
  QualitySettings::SetQualityLevel(before);
  QualitySettings::SetRenderScale(1.0f);
}

// Arguments: the quality level, then 1 forest or 0 snow.
void BM_GameplayView(benchmark::State& state) {
  gameplayView(state, static_cast<int>(state.range(0)), state.range(1) != 0, 1.0f);
}

// The default level in the forest with the 3D view at a render scale (per cent); the UI stays
// at the screen's size.
void BM_GameplayViewScaled(benchmark::State& state) {
  gameplayView(state, 3, true, static_cast<float>(state.range(0)) / 100.0f);
}

// Where the default frame goes: the forest frame with one part of it left out, against the whole
// in the same run. Argument: 0 all of it, 1 without the ground, 2 without the cut-out cards of
// distant trees, 3 without any instanced mesh (trees, grass, rocks), 4 without water (and so its
// mirror), 5 without the UI.
void BM_GameplayFrameParts(benchmark::State& state) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  Gameplay& g = gameplay();
  if ((!g.session || !g.forest) && !g.open(s, true)) return state.SkipWithError("the scene brenk_GamePlay did not load");
  if (!g.warm) {
    g.frame(s);
    Gameplay::pressObjectiveOk();
    for (int i = 0; i < 90; ++i) g.frame(s);
    g.warm = true;
  }
  const int part = static_cast<int>(state.range(0));
  auto usesShader = [](const auto& materials, const char* shader) {
    for (const auto& m : materials)
      if (m && m->shader == shader) return true;
    return false;
  };
  std::vector<Behaviour*> off;
  if (part == 1 || part == 4)
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
      if (usesShader(r->materials, part == 1 ? "terrain" : "water")) off.push_back(r);
  if (part == 1)
    for (TerrainRenderer* t : FindObjectsOfType<TerrainRenderer>()) off.push_back(t);
  if (part == 2 || part == 3)
    for (InstancedMeshRenderer* r : FindObjectsOfType<InstancedMeshRenderer>())
      if (part == 3 || r->cutout || usesShader(r->materials, "cutout")) off.push_back(r);
  for (Behaviour* b : off) b->SetEnabled(false);
  RenderSystem& rs = RenderSystem::Of(g.session->engine());
  std::function<void(Renderer*)> ui;
  if (part == 5) ui = std::exchange(rs.uiPass, [](Renderer*) {});
  for (int i = 0; i < 3; ++i) g.frame(s);
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) g.frame(s);
  state.counters["all_threads_cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  state.counters["draws"] = s.renderer->stats().drawCalls;
  state.counters["left_out"] = static_cast<double>(off.size());
  if (part == 5) rs.uiPass = std::move(ui);
  for (Behaviour* b : off) b->SetEnabled(true);
  state.SetLabel(part == 0   ? "all"
                 : part == 1 ? "no ground"
                 : part == 2 ? "no cut-out cards"
                 : part == 3 ? "no instanced meshes"
                 : part == 4 ? "no water"
                             : "no UI");
}

// 600 frames of a freshly loaded gameplay scene: the worst frame against the median, over the
// whole run and after the first second (where nothing should be prepared mid-game any more).
// Argument: 1 forest, 0 snow.
void BM_GameplayHitches(benchmark::State& state) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  Gameplay& g = gameplay();
  const bool forest = state.range(0) != 0;
  state.SetLabel(environmentName(forest));
  std::vector<double> ms;
  std::vector<int> draws;
  std::vector<double> mainMs;  // the main thread's CPU time: it moves with the game's own work, not the machine's
  double loadMs = 0;
  int growthsLater = 0;  // streaming buffers made anew after the first second
  for (auto _ : state) {
    state.PauseTiming();
    const auto l0 = std::chrono::steady_clock::now();
    if (!g.open(s, forest)) return state.SkipWithError("the scene brenk_GamePlay did not load");
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - l0).count();
    state.ResumeTiming();
    ms.clear();
    draws.clear();
    mainMs.clear();
    growthsLater = 0;
    for (int i = 0; i < 600; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const double main0 = threadCpuMs();
      g.frame(s);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      mainMs.push_back(threadCpuMs() - main0);
      draws.push_back(s.renderer->stats().drawCalls);
      if (i >= 60) growthsLater += s.renderer->stats().bufferGrowths;
      if (i == 0) Gameplay::pressObjectiveOk();
    }
  }
  g.close();
  // WILDSCOPE_BENCH_FRAMES=file keeps every frame's time, its main-thread CPU time and its draw
  // calls, a line each, to tell the game's own heavy frames from the machine's.
  if (const char* path = std::getenv("WILDSCOPE_BENCH_FRAMES"))
    if (std::FILE* f = std::fopen(path, "w")) {
      for (std::size_t i = 0; i < ms.size(); ++i) std::fprintf(f, "%.3f %.3f %d\n", ms[i], mainMs[i], draws[i]);
      std::fclose(f);
    }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const auto worst = std::max_element(ms.begin(), ms.end());
  const double worstLater = *std::max_element(ms.begin() + 60, ms.end());
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = *worst;
  state.counters["worst_frame"] = static_cast<double>(worst - ms.begin());
  state.counters["frame0_ms"] = ms.front();
  state.counters["load_ms"] = loadMs;  // the scene file to its first frame, GPU preparation included
  state.counters["worst_after_1s_x_median"] = worstLater / median;
  std::vector<double> mainSorted(mainMs.begin(), mainMs.end());
  std::sort(mainSorted.begin(), mainSorted.end());
  state.counters["main_worst_after_1s_x_median"] =
      *std::max_element(mainMs.begin() + 60, mainMs.end()) / mainSorted[mainSorted.size() / 2];
  state.counters["buffer_growths_after_1s"] = growthsLater;
}

// The floor of a frame on this rasterizer: one pass over every pixel with nothing else drawn, as a
// multiple of the clear-only frame measured in the same function. Argument: 0 a flat colour, 1 one
// texture (unlit, no fog), 2 the ground's shader and 3 a lit textured matte surface, both at the
// default level with the game's fog and tone curve, 4 the sky alone, 5 the ground baked into one
// texture as the game's content draws it. The eye stands 1.7 m over flat
// ground looking 35 degrees down, so the ground fills the view from under the feet to 19 m out (the
// textures minified as in play); for the sky it looks 35 degrees up.
struct FloorPass {
  MeshHandle plane;
  std::vector<TextureHandle> textures;
  CubemapHandle sky;
  Material material;
  bool ready = false;

  static float flatGround(float, float) { return 0.0f; }
  static TextureHandle noise(Renderer& r, std::uint32_t seed, std::uint8_t alpha) {
    RenderImage img;
    img.width = img.height = 128;
    std::mt19937 rng(seed);
    for (int i = 0; i < 128 * 128; ++i) {
      const auto v = static_cast<std::uint8_t>(60 + rng() % 120);
      img.pixels.insert(img.pixels.end(), {v, static_cast<std::uint8_t>(v + 20), static_cast<std::uint8_t>(v / 2), alpha});
    }
    return r.createTexture(img);
  }
  void build(Renderer& r) {
    plane = r.createMesh(render_test::grid(64, 256.0f, {-128.0f, 0.0f, -128.0f}, flatGround), "floor");
    for (std::uint32_t i = 0; i < 4; ++i) textures.push_back(noise(r, 11 + i, 128));
    RenderImage mask;
    mask.width = mask.height = 64;
    mask.pixels.assign(64 * 64 * 4, 255);
    textures.push_back(r.createTexture(mask));
    RenderCubemapData faces;
    for (std::size_t f = 0; f < 6; ++f) {
      ImageRgba8& face = faces.faces[f];
      face.width = face.height = 256;
      std::mt19937 rng(40 + static_cast<std::uint32_t>(f));
      for (int i = 0; i < 256 * 256; ++i) {
        const auto v = static_cast<std::uint8_t>(120 + rng() % 100);
        face.pixels.insert(face.pixels.end(), {static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(v * 3 / 4), v, 255});
      }
    }
    sky = r.createCubemap(faces);
    ready = true;
  }
  void use(int kind) {
    material = Material(kind == 2 || kind == 5 ? "terrain" : kind == 3 ? "lit" : kind == 4 ? "skybox" : "unlit");
    if (kind == 4) material.setCubemap("_Tex", sky);
    if (kind >= 1) material.setTexture("_MainTex", textures[0]);
    if (kind == 3) material.setFloat("_Glossiness", 0.05f);  // foliage, bark, rock
    if (kind == 2 || kind == 5) {
      if (kind == 5) material.setTexture("_DetailTex", textures[3]);
      material.setTexture("_DirtTex", textures[1]);
      material.setTexture("_RockTex", textures[2]);
      material.setTexture("_BumpMap", textures[3]);
      material.setTexture("_MaskTex", textures[4]);
      material.setFloat("_TerrainSize", 1200.0f);
      material.setFloat("_PackedBump", 1.0f);
      material.setFloat("_Glossiness", 0.03f);
      material.setColor("_DryColor", {1.2f, 1.08f, 0.72f, 1});
    }
  }
  void frame(Scene& s, int kind) {
    Environment env;
    env.quality = 3;
    env.fog = kind >= 2;
    env.fogDensity = 0.005f;
    env.fogColor = {63 / 255.0f, 36 / 255.0f, 3 / 255.0f, 1};
    env.ambient = {0.36f, 0.4f, 0.46f};
    env.toneMapping = kind >= 2;
    env.exposure = 1.3f;
    s.renderer->beginFrame();
    s.renderer->setEnvironment(env);
    s.renderer->setTrilinear(false);  // as the default level draws
    CameraSetup cam;
    cam.view = viewFromTransform({0, 1.7f, 0}, glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
    cam.projection = s.proj;
    if (kind == 4) {
      cam.view = viewFromTransform({0, 1.7f, 0}, glm::angleAxis(glm::radians(-35.0f), glm::vec3(1, 0, 0)));
      cam.clear = ClearMode::Skybox;
      cam.skybox = &material;
      cam.skyAfterOpaque = true;
    }
    s.renderer->beginCamera(cam);
    if (kind != 4) s.renderer->drawMesh(plane, 0, material, glm::mat4(1));
    s.renderer->endCamera();
    s.context->present();
    s.context->finish();
  }
};

void BM_ShadingFloor(benchmark::State& state) {
  Scene& s = scene();
  if (!s.renderer) return state.SkipWithError(s.error.c_str());
  static FloorPass pass;
  if (!pass.ready) pass.build(*s.renderer);
  const int kind = static_cast<int>(state.range(0));
  pass.use(kind);
  auto timeOf = [](auto&& draw, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) draw();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
  };
  for (int i = 0; i < 3; ++i) pass.frame(s, kind);  // the shader variant is built on first use
  const double clearMs = timeOf([&] { s.clearOnly(); }, 60);
  const double cpu0 = processCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) pass.frame(s, kind);
  const double frameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["all_threads_cpu_ms"] = 1000.0 * (processCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  state.counters["clear_ms"] = clearMs;
  state.counters["x_clear"] = frameMs / clearMs;
  state.SetLabel(kind == 0   ? "flat colour"
                 : kind == 1 ? "one texture"
                 : kind == 2 ? "ground"
                 : kind == 3 ? "lit textured"
                 : kind == 4 ? "sky"
                             : "baked ground");
}
BENCHMARK(BM_ShadingFloor)->DenseRange(0, 5)->ArgName("kind")->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the usual table, then each scene's frame time as a multiple of the clear-only frame.
// Only measured rows count: with --benchmark_repetitions the reporter also gets aggregate rows
// (mean, median, stddev, cv) under the same name, and a stddev is no frame time. Repetitions of
// one benchmark are averaged, and the best of them is printed as well.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
      benchmark::BenchmarkName name = r.run_name;
      name.repetitions.clear();
      const std::string key = name.str();
      if (key.find("BM_ClearAndPresent") == std::string::npos && key.find("BM_HuntingScene") == std::string::npos &&
          key.find("BM_GameplayView") == std::string::npos)
        continue;
      auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.name == key; });
      if (it == rows_.end()) it = rows_.insert(rows_.end(), Row{key, 0, 0, 0});
      const double t = r.GetAdjustedRealTime();
      it->sum += t;
      it->best = it->count ? std::min(it->best, t) : t;
      ++it->count;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = std::find_if(rows_.begin(), rows_.end(),
                                   [](const Row& r) { return r.name.find("BM_ClearAndPresent") != std::string::npos; });
    if (base == rows_.end() || base->mean() <= 0) return;
    const double baseline = base->mean();
    std::printf("\nclear+present baseline: %.3f ms/frame (%.0f fps)\n", baseline, 1000.0 / baseline);
    for (const Row& r : rows_)
      if (&r != &*base)
        std::printf("%s: %.2f ms/frame (%.1f fps), %.1fx the baseline frame time\n", r.name.c_str(), r.mean(),
                    1000.0 / r.mean(), r.mean() / baseline);
    // On a shared machine the best repetition of each is the one least slowed by others' work.
    if (base->count > 1) {
      std::printf("best of %d repetitions: baseline %.3f ms/frame\n", base->count, base->best);
      for (const Row& r : rows_)
        if (&r != &*base)
          std::printf("%s: best %.2f ms/frame (%.1f fps), %.1fx the best baseline\n", r.name.c_str(), r.best,
                      1000.0 / r.best, r.best / base->best);
    }
  }

 private:
  struct Row {
    std::string name;
    double sum;
    int count;
    double best;
    double mean() const { return count ? sum / count : 0; }
  };
  std::vector<Row> rows_;
};

}  // namespace

BENCHMARK(BM_ClearAndPresent)->UseRealTime()->Unit(benchmark::kMillisecond);
// Quality levels: 0 per-vertex light, 3 the default, 5 soft shadows.
// Every quality level in the forest, the default one in snow.
BENCHMARK(BM_GameplayView)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {1}})
    ->Args({3, 0})
    ->ArgNames({"quality", "forest"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayViewScaled)->Arg(85)->Arg(70)->Arg(50)->ArgName("scale")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayFrameParts)->DenseRange(0, 5)->ArgName("part")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayHitches)->Arg(1)->Arg(0)->ArgName("forest")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuntingScene)->Arg(3)->Arg(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullingHeadless)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The ratio of scene to baseline frame time is printed after the runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  gameplay().close();  // the world's GPU copies go before the renderer
  return 0;
}
