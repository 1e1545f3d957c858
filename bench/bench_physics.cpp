// Physics in a level-sized world: ray queries (ours against raw Bullet on the same world),
// one fixed step with moving bodies, and character moves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainData.h"

namespace {

using namespace platform;

// Fixed sizes of the shared level. One benchmark iteration casts all kRays rays, so changing that
// count changes the batch times but not the meaning of the per-query figures. kRayLength exceeds
// the terrain's diagonal of about 1697 m, so a ray that meets nothing runs out past the edge.
constexpr float kTerrainSize = 1200.0f;
constexpr int kTerrainSamples = 1025;  // 1024 cells a side, about 1.17 m each
constexpr int kTrees = 300;
constexpr int kAnimals = 50;
constexpr int kDynamic = 100;
constexpr int kRays = 10000;
constexpr float kRayLength = 2000.0f;

// The world that all benchmarks here share, built once by TheLevel(). It is not rebuilt between
// them: what BM_Step does to the animals stays for whatever runs later, and only the dynamic
// bodies can be put back, through ResetDynamic.
struct Level {
    PhysicsWorld world;
    std::shared_ptr<TerrainData> terrain;
    std::vector<BodyHandle> animals;  // compound animals and the bodies of zone animals
    std::vector<BodyHandle> dynamic;
    // Parallel to dynamic: entry i is the start position of body i.
    std::vector<glm::vec3> dynamicStart;
    std::vector<glm::vec3> rayOrigins, rayDirs;

    Level() {
        // One generator with a fixed seed feeds the whole level, so an extra draw anywhere shifts
        // everything placed after it and makes timings hard to compare with earlier ones.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Rolling hills of some 60 m, smooth enough to walk.
        std::vector<float> h(static_cast<size_t>(kTerrainSamples) * kTerrainSamples);
        for (int r = 0; r < kTerrainSamples; ++r)
            for (int c = 0; c < kTerrainSamples; ++c) {
                const float x = c * kTerrainSize / (kTerrainSamples - 1), z = r * kTerrainSize / (kTerrainSamples - 1);
                // Rows run along z and columns along x. The amplitudes sum to 28.5 around a base
                // of 30, so heights stay between 1.5 and 58.5 m.
                h[static_cast<size_t>(r) * kTerrainSamples + c] =
                    30.0f + 20.0f * std::sin(x * 0.011f) * std::cos(z * 0.008f) + 8.0f * std::sin(x * 0.05f + z * 0.03f) +
                    0.5f * std::sin(x * 0.7f) * std::sin(z * 0.9f);
            }
        terrain = std::make_shared<TerrainData>(kTerrainSamples, kTerrainSamples, kTerrainSize, kTerrainSize, std::move(h));
        BodyDesc t;
        t.shape = CollisionShape::Terrain(terrain);
        t.layer = 11;
        t.userId = 1;
        world.CreateBody(t);

        // Reads the finished terrain, so bodies and rays can be placed only after it is made.
        auto ground = [&](float x, float z) { return terrain->SampleHeight(x, z); };
        // Keeps points at least margin away from each edge: a margin of 50 gives coordinates from
        // 50 to 1150.
        auto randomXZ = [&](float margin) {
            return glm::vec2(margin + unit(rng) * (kTerrainSize - 2 * margin), margin + unit(rng) * (kTerrainSize - 2 * margin));
        };
        // Ids are handed out in order of creation, clear of the terrain's 1. Trees take 100 to
        // 399; the first animal then uses 400 to 404 for its zones and 405 for its body.
        uint64_t id = 100;
        for (int i = 0; i < kTrees; ++i) {
            const glm::vec2 p = randomXZ(10.0f);
            BodyDesc d;
            d.shape = CollisionShape::Capsule(0.3f + 0.3f * unit(rng), 8.0f + 6.0f * unit(rng));
            d.position = {p.x, ground(p.x, p.y) + 5.0f, p.y};
            d.userId = id++;
            world.CreateBody(d);
        }
        auto zoneShapes = [] {
            std::vector<CollisionShape::Child> z;
            z.push_back({CollisionShape::Box({0.8f, 0.9f, 1.8f}), {0, 0, 0}, {1, 0, 0, 0}, 0});       // body
            z.push_back({CollisionShape::Sphere(0.18f), {0, 0.35f, 1.05f}, {1, 0, 0, 0}, 0});         // head
            z.push_back({CollisionShape::Sphere(0.08f), {0, 0.4f, 1.1f}, {1, 0, 0, 0}, 0});           // brain
            z.push_back({CollisionShape::Sphere(0.15f), {0, -0.05f, 0.45f}, {1, 0, 0, 0}, 0});        // heart
            z.push_back({CollisionShape::Box({0.5f, 0.4f, 0.5f}), {0, 0.05f, 0.3f}, {1, 0, 0, 0}, 0}); // lungs
            return z;
        };
        for (int i = 0; i < kAnimals; ++i) {
            const glm::vec2 p = randomXZ(50.0f);
            const glm::vec3 pos{p.x, ground(p.x, p.y) + 0.9f, p.y};
            auto zones = zoneShapes();
            // Half the animals are one compound body whose children carry their own ids; the other
            // half are five separate bodies. Queries thus meet both ways of building hit zones.
            if (i % 2 == 0) {
                for (auto& z : zones) z.userId = id++;
                BodyDesc d;
                d.shape = CollisionShape::Compound(zones);
                d.type = BodyType::Kinematic;
                d.position = pos;
                d.layer = 9;
                d.userId = id++;
                animals.push_back(world.CreateBody(d));
            } else {
                for (size_t k = 0; k < zones.size(); ++k) {
                    BodyDesc d;
                    d.shape = zones[k].shape;
                    d.type = BodyType::Kinematic;
                    // Adding the offset without rotating it is enough because the animals are
                    // created unrotated.
                    d.position = pos + zones[k].position;
                    d.layer = k == 0 ? 9 : 10;
                    d.userId = id++;
                    const BodyHandle hnd = world.CreateBody(d);
                    // Only the main body is recorded, so the list has one handle per animal, 50 in
                    // all, whichever way the animal is built.
                    if (k == 0) animals.push_back(hnd);
                }
            }
        }
        for (int i = 0; i < kDynamic; ++i) {
            const glm::vec2 p = randomXZ(100.0f);
            BodyDesc d;
            d.shape = (i % 2) ? CollisionShape::Sphere(0.3f) : CollisionShape::Box({0.5f, 0.5f, 0.5f});
            d.type = BodyType::Dynamic;
            // Dropped from 1 to 4 m above the ground, so the first steps have falling bodies and
            // fresh contacts to solve.
            d.position = {p.x, ground(p.x, p.y) + 1.0f + 3.0f * unit(rng), p.y};
            d.mass = 5.0f;
            d.userId = id++;
            dynamicStart.push_back(d.position);
            dynamic.push_back(world.CreateBody(d));
        }
        // Sniper-like rays: from a few metres over the ground, nearly level, any heading.
        for (int i = 0; i < kRays; ++i) {
            const glm::vec2 p = randomXZ(1.0f);
            rayOrigins.push_back({p.x, ground(p.x, p.y) + 1.5f + 20.0f * unit(rng), p.y});
            const float yaw = unit(rng) * 6.2831853f, pitch = -0.15f + 0.2f * unit(rng);
            // The vector is slightly longer than 1 before normalizing, since only its horizontal
            // part has unit length. Unit directions matter: the raw Bullet benchmarks multiply
            // them by kRayLength to find the end point.
            rayDirs.push_back(glm::normalize(glm::vec3(std::sin(yaw), std::sin(pitch), std::cos(yaw))));
        }
    }

    // Returns the dynamic bodies to their start. Both velocities are cleared too, or a body would
    // set off again with the speed it gained while falling.
    void ResetDynamic() {
        for (size_t i = 0; i < dynamic.size(); ++i) {
            world.SetPose(dynamic[i], dynamicStart[i], {1, 0, 0, 0});
            world.SetVelocity(dynamic[i], {0, 0, 0});
            world.SetAngularVelocity(dynamic[i], {0, 0, 0});
        }
    }
};

// Seconds per single query, shown beside the time of the whole batch.
void PerQuery(benchmark::State& state) {
    // Google Benchmark multiplies kRays by the iterations, divides by the time and inverts the
    // result. A batch taking 10 ms shows as 1 us per query.
    state.counters["per_query"] =
        benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Built on the first call. Each benchmark calls it ahead of its timed loop, so the construction is
// never measured.
Level& TheLevel() {
    static Level level;
    return level;
}

void BM_RaycastAll(benchmark::State& state) {
    Level& level = TheLevel();
    std::vector<RaycastHit> hits;
    size_t total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // The same vector is passed for every ray, so its storage can be reused;
            // BM_RaycastAllNewVector shows the cost without that.
            level.world.RaycastAll(level.rayOrigins[i], level.rayDirs[i], kRayLength, kAllLayers, hits);
            total += hits.size();
        }
    }
    benchmark::DoNotOptimize(total);
    PerQuery(state);
    // Total hits over total rays. Comparing this figure between the variants shows whether they
    // find a similar amount of work.
    state.counters["hits_per_query"] = static_cast<double>(total) / (static_cast<double>(state.iterations()) * kRays);
}

// The same rays, returning a fresh vector each time.
void BM_RaycastAllNewVector(benchmark::State& state) {
    Level& level = TheLevel();
    size_t total = 0;
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
            total += level.world.RaycastAll(level.rayOrigins[i], level.rayDirs[i], kRayLength, kAllLayers).size();
    benchmark::DoNotOptimize(total);
    PerQuery(state);
    state.counters["hits_per_query"] = static_cast<double>(total) / (static_cast<double>(state.iterations()) * kRays);
}

// The same rays straight on Bullet: rayTest with its all-hits callback.
void BM_RaycastAllRawBullet(benchmark::State& state) {
    Level& level = TheLevel();
    // Reaches the Bullet world inside PhysicsWorld, so both sides query the very same bodies.
    btDiscreteDynamicsWorld& bw = *level.world.impl().world;
    size_t total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            const btVector3 from = ToBt(level.rayOrigins[i]);
            const btVector3 to = ToBt(level.rayOrigins[i] + level.rayDirs[i] * kRayLength);
            // The callback appends to its arrays, so each ray needs a new one; a reused one would
            // count earlier hits again.
            btCollisionWorld::AllHitsRayResultCallback cb(from, to);
            bw.rayTest(from, to, cb);
            total += static_cast<size_t>(cb.m_collisionObjects.size());
        }
    }
    benchmark::DoNotOptimize(total);
    PerQuery(state);
    state.counters["hits_per_query"] = static_cast<double>(total) / (static_cast<double>(state.iterations()) * kRays);
}

// Both sides in one loop, alternating batches, so machine noise hits them alike: ours / raw.
void BM_RaycastAllRatio(benchmark::State& state) {
    Level& level = TheLevel();
    btDiscreteDynamicsWorld& bw = *level.world.impl().world;
    std::vector<RaycastHit> hits;
    size_t total = 0;
    // Seconds summed over all iterations, kept by hand because the library's own time for this
    // benchmark covers both halves together.
    double ours = 0.0, raw = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            level.world.RaycastAll(level.rayOrigins[i], level.rayDirs[i], kRayLength, kAllLayers, hits);
            total += hits.size();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            const btVector3 from = ToBt(level.rayOrigins[i]);
            const btVector3 to = ToBt(level.rayOrigins[i] + level.rayDirs[i] * kRayLength);
            btCollisionWorld::AllHitsRayResultCallback cb(from, to);
            bw.rayTest(from, to, cb);
            // Adds to the same total as the other half; the sum only keeps the compiler from
            // dropping the queries and is not reported.
            total += static_cast<size_t>(cb.m_collisionObjects.size());
        }
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(total);
    const double queries = static_cast<double>(state.iterations()) * kRays;
    state.counters["ours_ns"] = ours / queries * 1e9;
    state.counters["raw_ns"] = raw / queries * 1e9;
    // A ratio of summed times, so slower batches weigh more than in an average of ratios. Below 1
    // means our query is the faster one; 20 ms against 25 ms gives 0.8.
    state.counters["ratio"] = ours / raw;
}

void BM_RaycastNearest(benchmark::State& state) {
    Level& level = TheLevel();
    size_t total = 0;
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
            total += level.world.Raycast(level.rayOrigins[i], level.rayDirs[i], kRayLength).has_value();
    benchmark::DoNotOptimize(total);
    PerQuery(state);
}

void BM_Step(benchmark::State& state) {
    Level& level = TheLevel();
    level.ResetDynamic();
    int n = 0;
    float t = 0.0f;
    for (auto _ : state) {
        // 150 steps of 0.02 s are 3 s of simulated time. The increment comes first, so the first
        // reset inside the loop happens at step 150 and not straight after the one above.
        if (++n % 150 == 0) {  // keep the bodies falling and tumbling rather than asleep
            state.PauseTiming();
            level.ResetDynamic();
            state.ResumeTiming();
        }
        t += 0.02f;
        for (size_t i = 0; i < level.animals.size(); ++i) {
            const Pose p = level.world.GetPose(level.animals[i]);
            // Each animal advances 0.02 m along z per step, 1 m/s, and sways along x with a phase
            // set by its index. The target starts from the current pose, so the drift adds up and
            // is not undone by ResetDynamic. These calls are timed along with the step.
            level.world.MoveKinematic(level.animals[i], p.position + glm::vec3(0.02f * std::sin(t + i), 0, 0.02f), p.rotation);
        }
        level.world.Step(0.02f);
        benchmark::DoNotOptimize(level.world.Events().size());
    }
}

void BM_CharacterMoves(benchmark::State& state) {
    Level& level = TheLevel();
    // The movers work on the shared world but belong to this run; the level is static and outlives
    // them.
    std::vector<std::unique_ptr<CharacterMover>> movers;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(100.0f, 1100.0f);
    for (int i = 0; i < 50; ++i) {
        CharacterMoverDesc d;
        const float x = u(rng), z = u(rng);
        // Starts a little above the surface, so that no mover begins inside the terrain.
        d.position = {x, level.terrain->SampleHeight(x, z) + 0.2f, z};
        d.center = {0, 1, 0};
        d.layer = 9;
        movers.push_back(std::make_unique<CharacterMover>(level.world, d));
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            // The heading turns 0.01 rad per frame while each move covers 0.06 m sideways, so a
            // mover tends to circle with a radius of about 6 m and stays well inside the terrain.
            // The index gives each one a different heading, and the steady 0.04 m downwards keeps
            // it pressed to the ground.
            const float a = 0.01f * frame + static_cast<float>(i);
            movers[i]->Move(glm::vec3(std::sin(a) * 3.0f, -2.0f, std::cos(a) * 3.0f) * 0.02f, 0.02f);
        }
    }
    // Counts single moves, 50 per iteration, so the rate printed is moves per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(movers.size()));
}

}  // namespace

// Benchmarks run in the order they are registered by default. The ray queries come before BM_Step,
// so they see the level as it was built.
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAllNewVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAllRawBullet)->Unit(benchmark::kMillisecond);
// The longer minimum time gathers more alternating batches, which steadies the ratio.
BENCHMARK(BM_RaycastAllRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RaycastNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterMoves)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
