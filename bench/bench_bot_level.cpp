// Whole levels played by the bot, headless from the start scene through the menus, as the soak
// plays them: wall time per level. Level 0 is a short win; level 1 runs its full two minutes of
// play when the bot does not win it sooner.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "GameTypes.h"
#include "bot/AutoPlayer.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"

namespace {

void BM_BotLevel(benchmark::State& state) {
    const std::vector<std::filesystem::path> roots{WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    platform::ContentRoots::Set(roots);
    game::RegisterGameTypes();
    platform::SceneManager::deterministicLoads = platform::FileRequest::deterministic = true;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    double gameSeconds = 0;
    for (auto _ : state) {
        bot::AutoPlayer player({{state.range(0) == 0, static_cast<int>(state.range(1))}}, quiet);
        platform::HeadlessOptions o;
        o.scene = "brenk_Consent";
        o.contentRoots = roots;
        o.memoryStore = true;
        o.frames = 100000000;
        o.beforeLoad = [] {
            platform::KeyValueStore::Current().SetInt("Unlocked", 15);
            platform::KeyValueStore::Current().SetInt("Unlocked1", 15);
        };
        o.afterLoad = [&] { player.Attach(*platform::Engine::Current()); };
        const auto summary = platform::HeadlessDriver::Run(o);
        gameSeconds += summary.gameSeconds;
        if (player.results().empty() || player.results()[0].result == "stuck") state.SkipWithError("the bot got stuck");
    }
    std::fclose(quiet);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
// {snow?, level}
BENCHMARK(BM_BotLevel)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
