// Headless frames of animals on the AI: the AI step alone (crowd, senses and states of 50 animals),
// and the gameplay frame with every animal's zone colliders following it and the aim ray cast each
// frame, for 20 and 200 animals on flat ground, and for 200 on rolling ground, standing upright or
// lying on the slope under them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ai/AiTypes.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"

namespace {

using namespace platform;

GameObject* Make(const char* name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

struct World {
    std::unique_ptr<Engine> engine;
    GameObject* player = nullptr;
};

// 300 m of flat ground, the hunter at its edge and `count` animals: herds of deer and a few lions.
// `ground` 1: a terrain of gentle swells; 2: the same, and the animals lie on its slope.
World Build(int count, bool zones, int ground = 0) {
    const bool rolling = ground > 0;
    RegisterAiTypes();
    RegisterPhysicsTypes();
    Random::InitState(5);
    World w;
    w.engine = std::make_unique<Engine>();
    GameObject* land = Make("ground");
    land->transform()->SetPosition({-150, 0, -150});
    land->AddComponent<NavMeshSurface>()->size = {300, 0, 300};
    BoxCollider* floor = land->AddComponent<BoxCollider>();
    floor->center = {150, -0.5f, 150};
    floor->size = {300, 1, 300};
    if (rolling) {
        constexpr int n = 61;
        std::vector<float> heights;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) heights.push_back(0.4f * std::sin(0.5f * float(x)) * std::cos(0.4f * float(z)));
        land->AddComponent<Terrain>()->SetHeights(n, n, 300.f, 300.f, heights);
    }
    w.player = Make("player");
    w.player->SetTag("Player");
    w.player->transform()->SetPosition({0, 1.7f, -140});
    for (int i = 0; i < count; ++i) {
        GameObject* a = Make(i % 10 == 9 ? "Lion" : "Deer");
        a->SetTag("Enemy");
        a->SetLayer(9);
        const int herd = i / 6;
        a->transform()->SetPosition({-120.f + static_cast<float>(herd % 8) * 30.f + static_cast<float>(i % 3) * 2.f, 0,
                                     -100.f + static_cast<float>(herd / 8) * 30.f + static_cast<float>(i % 6 / 3) * 2.f});
        a->AddComponent<NavMeshAgent>()->radius = 0.4f;
        AnimalAI* ai = a->AddComponent<AnimalAI>();
        ai->kind = i % 10 == 9 ? "lion" : "deer";
        ai->temper = i % 10 == 9 ? "aggressive" : "calm";
        ai->herd = i % 10 != 9;
        if (ground == 2) ai->footSpan = i % 10 == 9 ? 1.1f : 0.8f;
        if (!zones) continue;
        const char* tags[] = {"Head", "Brain", "Heart", "Lungs", "Body"};
        for (int z = 0; z < 5; ++z) {
            GameObject* c = Make(tags[z], a->transform());
            c->SetTag(tags[z]);
            c->SetLayer(10);
            c->transform()->SetLocalPosition({0, 0.8f + 0.1f * static_cast<float>(z), 0.2f * static_cast<float>(z)});
            c->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        }
    }
    // Bake and let them settle into their states.
    for (int f = 0; f < 120; ++f) w.engine->Frame(1.0 / 60.0);
    return w;
}

void Run(benchmark::State& state, bool zones) {
    World w = Build(static_cast<int>(state.range(0)), zones, static_cast<int>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        w.engine->Frame(1.0 / 60.0);
        if (zones) {
            RayHit hit;
            benchmark::DoNotOptimize(Physics::Raycast(w.player->transform()->position(), {0, -0.05f, 1}, hit, 1000.f));
        }
        // Every few seconds a shot, so that flights and hunts are part of the mix.
        if (++frame % 300 == 0) AnimalNoise::Announce(w.player->transform()->position(), NoiseKind::Gunshot);
    }
    state.counters["animals"] = static_cast<double>(AnimalAI::Live().size());
}

void BM_AiStep(benchmark::State& state) { Run(state, false); }
void BM_GameplayFrameAiAnimals(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_AiStep)->Args({50, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplayFrameAiAnimals)
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->ArgNames({"animals", "ground"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
