// The lake mirror's cost per frame: the same 1280x720 scene (a shore of boxes around a water
// square, a camera on the bank) drawn without the mirror and with it at each quality, in one run.
// The mirror's camera leaves out layer 4 and culls to the mirrored frustum, so what it draws
// ("mirror visible") is less than what the eye does.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "effects/EffectsTypes.h"
#include "effects/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace {

using namespace platform;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kShoreBoxes = 1500;

struct Gpu {
  std::unique_ptr<GpuContext> context;
  std::unique_ptr<Renderer> renderer;
  std::string error;
  Gpu() {
    context = GpuContext::createOffscreen(kWidth, kHeight, error);
    if (context) renderer = Renderer::create(*context, error);
  }
};

Gpu& gpu() {
  static Gpu g;
  return g;
}

// Boxes on a ring of banks around the water, some under it, and a few on the water layer.
struct MirrorScene {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  game::Reflection* water = nullptr;
  Camera* eye = nullptr;

  MirrorScene() {
    game::RegisterEffectsTypes();
    RenderSettings::Reset();
    Screen::width = kWidth;
    Screen::height = kHeight;
    std::string err;
    const auto cube = BuiltinMesh("builtin/cube", err);
    const auto plane = BuiltinMesh("builtin/plane", err);
    const char* colours[] = {"builtin/lit#3a6b35", "builtin/lit#6b5a3a", "builtin/lit#808a90"};
    for (int i = 0; i < kShoreBoxes; ++i) {
      GameObject* go = GameObject::Create("Shore");
      const float a = float(i) * 2.39996f, r = 70.0f + float(i % 97) * 1.3f;
      const float y = (i % 5 == 0) ? -4.0f : float(i % 7);  // every fifth under the water
      go->transform()->SetPosition({std::cos(a) * r, y, std::sin(a) * r});
      go->transform()->SetLocalScale({3, 2 + float(i % 4) * 2, 3});
      if (i % 50 == 0) go->SetLayer(4);
      auto* mr = go->AddComponent<MeshRenderer>();
      mr->mesh = {cube, "builtin/cube"};
      const std::string c = colours[i % 3];
      mr->SetMaterial({BuiltinMaterial(c, err), c});
    }
    GameObject* lake = GameObject::Create("LakeWater");
    lake->SetLayer(4);
    lake->transform()->SetLocalScale({14, 1, 14});
    auto* mr = lake->AddComponent<MeshRenderer>();
    mr->mesh = {plane, "builtin/plane"};
    auto mat = std::make_shared<MaterialData>();
    mat->shader = "water";
    mat->colors["_Color"] = {0.55f, 0.72f, 0.78f, 0.92f};
    mr->SetMaterial({mat, "water"});
    water = lake->AddComponent<game::Reflection>();
    GameObject* cam = GameObject::Create("Eye");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 6, -80});
    cam->transform()->SetEulerAngles({8, 0, 0});
    eye = cam->AddComponent<Camera>();
    eye->farClipPlane = 600;
    engine->Frame(1.0 / 60.0);
  }
};

// Arg 0: no mirror; 1 to 3: the mirror at quality Low, Medium, High.
void BM_LakeFrame(benchmark::State& state) {
  Gpu& g = gpu();
  if (!g.renderer) return state.SkipWithError(g.error.c_str());
  RenderSystem::AttachGpu(g.renderer.get());
  {
    MirrorScene s;
    const int mode = static_cast<int>(state.range(0));
    s.water->SetEnabled(mode > 0);
    if (mode > 0) s.water->reflectionQuality = static_cast<game::ReflectionQuality>(mode - 1);
    RenderSystem& rs = RenderSystem::Of(*s.engine);
    for (int i = 0; i < 3; ++i) s.engine->Frame(1.0 / 60.0);  // warm up
    for (auto _ : state) {
      s.engine->Frame(1.0 / 60.0);
      g.context->finish();
    }
    state.counters["cameras"] = rs.lastFrame().cameras;
    state.counters["visible"] = rs.lastFrame().visible;
    state.counters["draws"] = rs.lastFrame().drawCalls;
  }
  RenderSystem::AttachGpu(nullptr);
}

// Prints the table, then each mirrored frame as a multiple of the frame without the mirror.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      if (r.benchmark_name() == "BM_LakeFrame/0/real_time")
        baseline_ = r.GetAdjustedRealTime();
      else
        mirrored_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (baseline_ <= 0) return;
    std::printf("\nwithout the mirror: %.3f ms/frame\n", baseline_);
    const char* names[] = {"Low (256)", "Medium (512)", "High (1024)"};
    for (std::size_t i = 0; i < mirrored_.size() && i < 3; ++i)
      std::printf("mirror %s: %.3f ms/frame, %.2fx the frame without it\n", names[i], mirrored_[i].second,
                  mirrored_[i].second / baseline_);
  }

 private:
  double baseline_ = 0;
  std::vector<std::pair<std::string, double>> mirrored_;
};

}  // namespace

BENCHMARK(BM_LakeFrame)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
