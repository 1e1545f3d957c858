// Frame loop cost: many active behaviours with empty callbacks, and copying a hierarchy.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

using namespace platform;

namespace {

class Empty : public Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
    void FixedUpdate() override { benchmark::ClobberMemory(); }
};

class Linked : public Behaviour {
public:
    static void Reflect(TypeBuilder<Linked>& t) { t.field("other", &Linked::other).field("value", &Linked::value); }
    Ref<GameObject> other;
    float value = 0;
};

}  // namespace

// One frame of 1/50 s at time scale 1: one fixed step and one update for every behaviour.
static void BM_FrameWithBehaviours(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("b")->AddComponent<Empty>();
    engine.Frame(0.02);
    for (auto _ : state) engine.Frame(0.02);
    // Seconds per behaviour per frame (printed with an SI prefix: 15n = 15 ns).
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiate of a 50-object hierarchy (each with a transform and a component referencing a sibling).
static void BM_Instantiate50(benchmark::State& state) {
    Engine engine;
    RegisterType<Linked, Behaviour>("Linked");
    GameObject* root = GameObject::Create("root");
    std::vector<GameObject*> all{root};
    for (int i = 1; i < 50; ++i) {
        GameObject* go = GameObject::Create("part");
        go->transform()->SetParent(all[(i - 1) / 3]->transform(), false);
        all.push_back(go);
    }
    for (size_t i = 0; i < all.size(); ++i) all[i]->AddComponent<Linked>()->other = all[(i + 7) % all.size()];
    root->SetActive(false);  // copies start inactive: measures the copy, not 50 Awake calls of nothing
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(Instantiate(root));
        if (made.size() == 200) {
            state.PauseTiming();
            for (auto* m : made) Destroy(m);
            engine.Frame(0.0);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
