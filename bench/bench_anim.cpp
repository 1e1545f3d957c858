// Animation step cost: many skeletons, each blending two clips over a chain of bones, and many tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// A clip rotating and moving every bone of a chain "Root/B0/B1/...".
std::shared_ptr<AnimationClipData> ChainClip(const std::string& name, int bones, float phase) {
    auto clip = std::make_shared<AnimationClipData>();
    clip->name = name;
    clip->length = 1.f;
    std::string path = "Root";
    for (int b = 0; b < bones; ++b) {
        path += "/B" + std::to_string(b);
        AnimationClipData::Channel rot;
        rot.targetPath = path;
        rot.property = AnimationClipData::Property::Rotation;
        AnimationClipData::Channel pos = rot;
        pos.property = AnimationClipData::Property::Translation;
        for (int k = 0; k <= 30; ++k) {
            float t = k / 30.f;
            rot.times.push_back(t);
            rot.rotations.push_back(Euler(0.f, 30.f * std::sin(6.28f * (t + phase)), 0.f));
            pos.times.push_back(t);
            pos.vectors.push_back(glm::vec3(0.f, 0.1f * t, 0.f));
        }
        clip->channels.push_back(std::move(rot));
        clip->channels.push_back(std::move(pos));
    }
    return clip;
}

}  // namespace

// One animation step of n skeletons of 20 bones, each mid cross-fade between two clips.
static void BM_CrossFadingSkeletons(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    auto walk = ChainClip("Walk", 20, 0.f), run = ChainClip("Run", 20, 0.3f);
    for (int i = 0; i < n; ++i) {
        auto* root = GameObject::Create("Root");
        Transform* parent = root->transform();
        for (int b = 0; b < 20; ++b) {
            auto* bone = GameObject::Create("B" + std::to_string(b));
            bone->transform()->SetParent(parent, false);
            parent = bone->transform();
        }
        auto* a = root->AddComponent<Animation>();
        a->AddClip(walk)->wrapMode = WrapMode::Loop;
        a->AddClip(run)->wrapMode = WrapMode::Loop;
        a->Play("Walk");
        a->CrossFade("Run", 1e6f);  // stays blending
    }
    engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n * 20);
}
BENCHMARK(BM_CrossFadingSkeletons)->Arg(10)->Arg(100);

// One step of n running move tweens.
static void BM_Tweens(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Tween::MoveTo(*GameObject::Create("t")->transform(), Vector3(1.f), 1e9f, {.ease = Ease::InOutCubic});
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Tweens)->Arg(1000);

BENCHMARK_MAIN();
