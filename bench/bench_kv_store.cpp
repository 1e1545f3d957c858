// Cost of saved-progress writes (each one committed to disk) and reads (memory).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/device/KeyValueStore.h"

namespace {

// A temporary directory for one benchmark run. Declared ahead of the store in each benchmark, it
// is destroyed after it, so the files go only once the store is closed.
struct BenchDir {
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wildscope-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a mutable buffer.
    path = mkdtemp(pattern.data());
  }
  ~BenchDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void BM_SetIntDurable(benchmark::State& state) {
  BenchDir dir;
  auto store = platform::KeyValueStore::Open(dir.path);
  int coins = 0;
  // The value changes each time, so no write repeats the stored one.
  for (auto _ : state) store->SetInt("Coins", ++coins);
}
BENCHMARK(BM_SetIntDurable);

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = platform::KeyValueStore::Open(dir.path);
  for (int i = 0; i < 32; ++i) store->SetInt("Gun" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Gun7"));
}
BENCHMARK(BM_GetInt);

void BM_OpenWithKeys(benchmark::State& state) {
  BenchDir dir;
  {
    auto store = platform::KeyValueStore::Open(dir.path);
    for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::KeyValueStore::Open(dir.path));
}
BENCHMARK(BM_OpenWithKeys)->Arg(30)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
