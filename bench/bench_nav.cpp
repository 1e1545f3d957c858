// Navmesh bake of a full-size level (1.2 km square terrain, a few hundred obstacles), of the
// shipped landscape, and a crowd step. Arguments: worker threads (0 = all), cell size in cm, tile
// size in cells. Figures for a two-core machine: run under `taskset -c 0,1`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetCache.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/physics/TerrainData.h"

using namespace platform;

namespace {

constexpr float kSize = 1200.0f;

float Hills(float x, float z) {
    return 18.0f * std::sin(x * 0.004f) * std::cos(z * 0.005f) + 4.0f * std::sin(x * 0.031f + 1.3f) +
           3.0f * std::cos(z * 0.027f) + 0.6f * std::sin((x + z) * 0.21f);
}

// CPU time of every thread of the process so far, ms: the bake's work, whatever else the machine runs.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

// Bakes once per iteration; the CPU time of all threads per bake and the mesh's size as counters.
NavBakeResult BakeEach(benchmark::State& state, const NavMeshBuilder& builder) {
    NavBakeResult r;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        r = builder.Bake();
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.mesh);
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / static_cast<double>(state.iterations());
    state.counters["tiles"] = r.tilesX * r.tilesZ;
    state.counters["polys"] = r.polygons;
    state.counters["built"] = r.tilesBuilt;
    return r;
}

NavMeshBuilder LevelBuilder(const NavBuildSettings& s) {
    NavMeshBuilder b(s);
    NavHeightGrid g;
    g.origin = glm::vec3(-kSize / 2, 0.0f, -kSize / 2);
    g.spacing = 1.0f;
    g.countX = g.countZ = static_cast<int>(kSize) + 1;
    g.heights.reserve(static_cast<size_t>(g.countX) * static_cast<size_t>(g.countZ));
    for (int z = 0; z < g.countZ; ++z)
        for (int x = 0; x < g.countX; ++x)
            g.heights.push_back(Hills(g.origin.x + static_cast<float>(x), g.origin.z + static_cast<float>(z)));
    b.SetTerrain(std::move(g));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-kSize / 2 + 10, kSize / 2 - 10), size(0.4f, 4.0f), turn(0, 6.28f);
    for (int i = 0; i < 400; ++i) {   // rocks, trunks, huts
        const float x = pos(rng), z = pos(rng), w = size(rng), d = size(rng), h = size(rng) * 2;
        b.AddBox({.center = {x, Hills(x, z) + h / 2 - 0.3f, z},
                  .halfExtents = {w / 2, h / 2, d / 2},
                  .rotation = glm::angleAxis(turn(rng), glm::vec3(0, 1, 0))});
    }
    return b;
}

void BM_BakeLevel(benchmark::State& state) {
    NavBuildSettings s;
    s.threads = static_cast<int>(state.range(0));
    s.cellSize = static_cast<float>(state.range(1)) / 100.0f;
    s.tileSize = static_cast<int>(state.range(2));
    if (state.range(3) > 0) s.detailSampleDist = static_cast<float>(state.range(3));
    if (state.range(4) > 0) s.detailSampleMaxError = static_cast<float>(state.range(4)) / 100.0f;
    const NavMeshBuilder builder = LevelBuilder(s);
    const NavBakeResult r = BakeEach(state, builder);
    state.counters["threads"] = s.threads ? s.threads : static_cast<double>(std::thread::hardware_concurrency());
    state.counters["bake_ms"] = r.milliseconds;
}
BENCHMARK(BM_BakeLevel)
    ->ArgNames({"threads", "cell_cm", "tile", "detail", "err_cm"})
    ->Args({0, 60, 64, 0, 0})   // the defaults, every core the process may use
    ->Args({2, 60, 64, 0, 0})   // the defaults on two cores
    ->Args({2, 60, 64, 12, 0})
    ->Args({2, 60, 64, 12, 30})
    ->Args({2, 60, 64, 24, 30})
    ->Args({4, 60, 64, 0, 0})
    ->Args({2, 100, 64, 0, 0})
    ->Args({2, 80, 64, 0, 0})
    ->Args({2, 80, 48, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// The gameplay scene's landscape from the generated content, with the settings the game bakes it with.
void BM_BakeShippedTerrain(benchmark::State& state) {
    AssetCache cache({WILDSCOPE_BUILD_CONTENT});
    auto image = cache.LoadHeightmap("terrain/heightmap.png");
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!image || !cache.ReadFile("terrain/terrain.json", &bytes, &error)) {
        state.SkipWithError("no generated terrain: build the content first");
        return;
    }
    const auto size = nlohmann::json::parse(bytes.begin(), bytes.end())["size"];
    const TerrainData data = TerrainData::FromSamples16(image->width, image->height, size[0].get<float>(),
                                                        size[2].get<float>(), size[1].get<float>(), image->pixels16);
    NavBuildSettings s;
    s.threads = static_cast<int>(state.range(0));
    if (state.range(1) > 0) s.tileSize = static_cast<int>(state.range(1));
    if (state.range(2) > 0) s.detailSampleDist = static_cast<float>(state.range(2));
    if (state.range(3) > 0) s.detailSampleMaxError = static_cast<float>(state.range(3)) / 100.0f;
    NavMeshBuilder builder(s);
    builder.SetTerrain({.spacing = data.sizeX() / static_cast<float>(data.countX() - 1),
                        .countX = data.countX(),
                        .countZ = data.countZ(),
                        .heights = data.heights()});
    BakeEach(state, builder);
}
BENCHMARK(BM_BakeShippedTerrain)
    ->ArgNames({"threads", "tile", "detail", "err_cm"})
    ->Args({0, 0, 0, 0})   // the game's settings, every core the process may use
    ->Args({2, 0, 0, 0})   // the game's settings on two threads: run under taskset -c 0,1
    ->Args({1, 0, 0, 0})
    ->Args({2, 0, 12, 30})   // a coarser detail mesh: a little faster, heights up to 0.6 m off
    ->Args({2, 128, 0, 0})   // bigger tiles: fewer borders, but a detail mesh far slower
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void BM_CrowdStep(benchmark::State& state) {
    NavBuildSettings s;
    static const std::shared_ptr<NavMesh> mesh = LevelBuilder(s).Bake().mesh;
    NavCrowd crowd(mesh);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-300.0f, 300.0f);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < state.range(0); ++i) {
        const float x = pos(rng), z = pos(rng);
        const NavAgentId id = crowd.AddAgent({x, Hills(x, z), z});
        if (id == kNoNavAgent) continue;
        crowd.SetDestination(id, {x + pos(rng) / 3, 0.0f, z + pos(rng) / 3});
        ids.push_back(id);
    }
    for (auto _ : state) crowd.Update(1.0f / 60.0f);
    state.counters["agents"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_CrowdStep)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
