/*
 * Plays clips on a small Deer/Neck/Head hierarchy and checks the transforms and clip states that
 * result. A test adds clips built in code, starts one by name, steps frames of 0.01 s and then
 * reads the position that the clip's channel drives. Most expected values are plain fractions of
 * the elapsed time, since the clips are linear ramps or constant holds. The asset tests write a
 * tiny glTF model to a temporary folder and bring it in through scene text and an asset cache, so
 * loaders, fields and playback run together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimFixture.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetCache.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;
using wildscope::testing::AnimFixture;
using wildscope::testing::HoldClip;
using wildscope::testing::MoveClip;
using wildscope::testing::RampClip;

namespace {

class AnimationTest : public AnimFixture {
protected:
    // Deer / Neck / Head, with the player on Deer (the model's top-level node).
    void SetUp() override {
        // Has to come first: it registers the animation types before a component is added.
        AnimFixture::SetUp();
        deer = Spawn("Deer");
        neck = Spawn("Neck", deer->transform());
        head = Spawn("Head", neck->transform());
        // Height 5 is a value no clip here writes, so a pose that was applied can be told from one
        // left alone.
        head->transform()->SetLocalPosition({0.f, 5.f, 0.f});
        anim = deer->AddComponent<Animation>();
    }
    float HeadX() const { return head->transform()->localPosition().x; }

    // Not owned here. A test that destroys an object or resets the engine leaves these dangling
    // and must not use them afterwards.
    GameObject *deer = nullptr, *neck = nullptr, *head = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, ClipMovesNamedDescendantAndNormalizedTimeReadsAndWrites) {
    // Paths from the model root, with and without the top-level node, reach the same transform.
    anim->AddClip(MoveClip("Raise", "Deer/Neck/Head", {0.f, 2.f}, {glm::vec3(0, 0, 0), glm::vec3(0, 4, 0)}));
    // Its path leaves out Deer, and it moves z where Raise moves y, so the two clips can be told
    // apart.
    anim->AddClip(MoveClip("Nod", "Neck/Head", {0.f, 1.f}, {glm::vec3(0, 0, 1), glm::vec3(0, 0, 3)}));
    ASSERT_TRUE(anim->Play("Raise"));
    // Raise takes y from 0 to 4 in 2 s, so after 1 s y is 2 and the normalized time is 0.5.
    Seconds(1.0);
    EXPECT_NEAR(head->transform()->localPosition().y, 2.f, 1e-3f);
    AnimationState* raise = (*anim)["Raise"];
    ASSERT_NE(raise, nullptr);
    EXPECT_NEAR(raise->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_TRUE(anim->isPlaying());

    // A quarter of the 2 s clip is time 0.5, where y is 4 * 0.25 = 1. Sample writes that pose at
    // once, without a frame step.
    raise->SetNormalizedTime(0.25f);
    anim->Sample();
    EXPECT_NEAR(head->transform()->localPosition().y, 1.f, 1e-4f);
    EXPECT_NEAR(raise->time, 0.5f, 1e-6f);

    // Play has no fade: Raise stops as Nod starts. Nod's z runs from 1 to 3, so it is 2 after half
    // a second.
    anim->Play("Nod");
    Seconds(0.5);
    EXPECT_NEAR(head->transform()->localPosition().z, 2.f, 1e-3f);
    EXPECT_FALSE(anim->IsPlaying("Raise"));

    // An unknown name is refused with a log entry that carries the name, and no state is created
    // for it.
    EXPECT_FALSE(anim->Play("Gallop"));
    EXPECT_TRUE(logs.Contains("Gallop"));
    EXPECT_EQ(anim->GetState("Gallop"), nullptr);
}

TEST_F(AnimationTest, SamplingUsesScaledTimeAndOnlyActiveEnabledPlayers) {
    // Ten seconds long, so none of the steps below reaches the end and wrapping plays no part.
    anim->AddClip(RampClip("Ramp", "Deer/Neck/Head", 10.f));
    anim->Play("Ramp");
    // 100 frames of 0.01 s at half scale move the clip by 0.5 s.
    Time::timeScale = 0.5f;
    Seconds(1.0);
    EXPECT_NEAR((*anim)["Ramp"]->time, 0.5f, 1e-3f);
    Time::timeScale = 1.f;
    // A disabled player holds its time at 0.5 instead of resetting it.
    anim->SetEnabled(false);
    Seconds(1.0);
    EXPECT_NEAR((*anim)["Ramp"]->time, 0.5f, 1e-3f);
    anim->SetEnabled(true);
    // Switching off the object stops the clock in the same way, though the component itself stays
    // enabled.
    deer->SetActive(false);
    Seconds(1.0);
    EXPECT_NEAR((*anim)["Ramp"]->time, 0.5f, 1e-3f);
    deer->SetActive(true);
    // Playback resumes without a new Play call, from the held time: 0.5 + 1.0 = 1.5.
    Seconds(1.0);
    EXPECT_NEAR((*anim)["Ramp"]->time, 1.5f, 1e-3f);
}

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        WrapMode mode;
        bool playingAfter;
        float x;           // pose at 1.25 s of a 1 s ramp
        float normalized;  // reported afterwards
    };
    // At 1.25 s Once has ended: it keeps the last pose, x 1, but reports 0. Loop is 0.25 into its
    // second pass. PingPong is on its way back, at 1 - 0.25 = 0.75. ClampForever holds x 1 and
    // still counts as playing. The three that play on report the unwrapped 1.25.
    const Case cases[] = {
        {WrapMode::Once, false, 1.f, 0.f},
        {WrapMode::Loop, true, 0.25f, 1.25f},
        {WrapMode::PingPong, true, 0.75f, 1.25f},
        {WrapMode::ClampForever, true, 1.f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Puts the head back so that a case cannot pass on the pose left by the one before.
        head->transform()->SetLocalPosition({0.f, 5.f, 0.f});
        // The same name is added again in each pass, so the state comes from this call and is not
        // kept from an earlier pass.
        AnimationState* s = anim->AddClip(RampClip("Ramp", "Deer/Neck/Head"));
        s->wrapMode = c.mode;
        anim->Play("Ramp");
        Seconds(1.25);
        EXPECT_EQ(anim->IsPlaying("Ramp"), c.playingAfter);
        EXPECT_NEAR(HeadX(), c.x, 2e-3f);
        EXPECT_NEAR(s->normalizedTime(), c.normalized, 2e-3f);
        // Loop, PingPong and ClampForever do not end by themselves and would still be playing when
        // the next case starts.
        anim->Stop();
    }
}

TEST_F(AnimationTest, CrossFadeBlendsThenRunsAlone) {
    // Idle holds x at 0 and Run holds it at 1, so the blended x reads directly as Run's share of
    // the pose.
    anim->AddClip(HoldClip("Idle", "Deer/Neck/Head", 0.f))->wrapMode = WrapMode::Loop;
    anim->AddClip(HoldClip("Run", "Deer/Neck/Head", 1.f))->wrapMode = WrapMode::Loop;
    anim->Play("Idle");
    Seconds(0.5);
    ASSERT_TRUE(anim->CrossFade("Run", 0.4f));
    Seconds(0.2);
    EXPECT_NEAR(HeadX(), 0.5f, 2e-2f);  // halfway through the fade
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    // 0.45 s after CrossFade the 0.4 s fade is over: Idle has been stopped, not just faded to
    // weight zero.
    Seconds(0.25);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ((*anim)["Run"]->weight, 1.f);
    EXPECT_NEAR(HeadX(), 1.f, 1e-5f);
    // Run started with the fade.
    EXPECT_NEAR((*anim)["Run"]->normalizedTime(), 0.45f, 2e-3f);
    // Unanimated values below full weight fall back to the rest pose, not to drift.
    EXPECT_NEAR(head->transform()->localPosition().y, 0.f, 1e-6f);
}

TEST_F(AnimationTest, PlayQueuedStartsWhenTheFirstEnds) {
    // Fire ends at 0.5 s. The first check at 0.3 s falls inside it, the second at 0.6 s falls 0.1
    // s into Reload.
    anim->AddClip(HoldClip("Fire", "Deer/Neck/Head", 2.f, 0.5f));
    anim->AddClip(RampClip("Reload", "Deer/Neck/Head"));
    anim->Play("Fire");
    // Returns true as soon as the clip is queued, although Reload does not count as playing until
    // Fire ends.
    ASSERT_TRUE(anim->PlayQueued("Reload"));
    Seconds(0.3);
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    EXPECT_FALSE(anim->IsPlaying("Reload"));
    Seconds(0.3);
    EXPECT_FALSE(anim->IsPlaying("Fire"));
    EXPECT_TRUE(anim->IsPlaying("Reload"));
    // The part of the frame past Fire's end went to Reload.
    EXPECT_NEAR((*anim)["Reload"]->time, 0.1f, 2e-3f);
    // Takes Reload to about 1.1 s, past its one second, with nothing left in the queue.
    Seconds(1.0);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(HeadX(), 1.f, 1e-5f);  // Once clips leave their last pose
}

TEST_F(AnimationTest, PlaysDefaultClipAutomaticallyAndSurvivesRemovedChildren) {
    // Walk has to be added before Neck, because the automatic start takes the clip that was added
    // first.
    anim->AddClip(RampClip("Walk", "Deer/Neck/Head"));
    anim->AddClip(RampClip("Neck", "Deer/Neck"));
    anim->clip = "";
    Step(1, kDt);  // Start plays the first clip
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    // Removes the node Walk is moving while Walk still plays. The next ten frames must cope with
    // the lost target, and Neck must still find its own node afterwards.
    DestroyImmediate(head);
    Seconds(0.1);
    anim->Play("Neck");
    Seconds(0.1);
    EXPECT_NEAR(neck->transform()->localPosition().x, 0.1f, 2e-3f);
}

// Content written to a temporary folder and read through the asset cache.
class AnimationAssetTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // The test's name in the path keeps two tests of one run out of each other's folder.
        root = std::filesystem::temp_directory_path() /
               ("wildscope_anim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "models");
        std::filesystem::create_directories(root / "animators");
        // Deer > Head; "Walk" moves Head from x 0 to x 1 in one second.
        const float data[] = {0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f};
        // Two key times (0 and 1) fill the first 8 bytes, then two positions, (0,0,0) and (1,0,0),
        // fill 24. The offsets and lengths in the glTF text below must match this layout. The
        // temporary stream closes at the end of the statement, so the data is on disk before
        // anything loads it.
        std::ofstream(root / "models/deer.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), sizeof data);
        std::ofstream(root / "models/deer.gltf") << R"({
          "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
          "nodes": [{"name": "Deer", "children": [1]}, {"name": "Head"}],
          "buffers": [{"byteLength": 32, "uri": "deer.bin"}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8},
                          {"buffer": 0, "byteOffset": 8, "byteLength": 24}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR",
                         "min": [0], "max": [1]},
                        {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"}],
          "animations": [{"name": "Walk", "samplers": [{"input": 0, "output": 1, "interpolation": "LINEAR"}],
                          "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]}]
        })";
        // The temporary folder is the cache's root, so assets are named relative to it, as in
        // "models/deer.gltf".
        cache = std::make_unique<AssetCache>(std::vector<std::filesystem::path>{root});
        RegisterAnimAssetLoaders(*cache);
    }
    void TearDown() override {
        // Order matters: the scene goes first, then the loaders, which were registered with this
        // cache, then the cache itself and last the folder it read from.
        AnimFixture::TearDown();
        AssetLoaders::Clear();
        cache.reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::unique_ptr<AssetCache> cache;
};

TEST_F(AnimationAssetTest, SceneFieldsLoadModelClipsAndRefuseMissingOnes) {
    std::string error;
    // The numbers are enum values: wrapMode 2 is checked below as Loop and cullingType 1 as
    // BasedOnRenderers. Head must exist as a child, since the clip finds its target by name.
    auto made = LoadText(R"({"objects": [{"name": "Deer", "components": [
        {"type": "Animation", "fields": {"model": {"asset": "models/deer.gltf"}, "clip": "Walk",
                                          "wrapMode": 2, "cullingType": 1}}],
        "children": [{"name": "Head"}]}]})",
                         &error);
    ASSERT_EQ(made.size(), 1u) << error;
    auto* a = made[0]->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cullingType, AnimationCullingType::BasedOnRenderers);
    Seconds(0.5);  // played automatically, looping
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_EQ((*a)["Walk"]->wrapMode, WrapMode::Loop);
    // The file's +X is the game's -X (glTF is right-handed).
    EXPECT_NEAR(made[0]->transform()->Find("Head")->localPosition().x, -0.5f, 2e-2f);

    // Fields set in code after the component was added take effect on ReloadClips.
    auto* stag = Spawn("Stag");
    // The root is called Stag, not Deer as in the model, and the clip still reaches the Head below
    // it.
    auto* stagHead = Spawn("Head", stag->transform());
    auto* code = stag->AddComponent<Animation>();
    code->model = {cache->LoadModel("models/deer.gltf").asset, "models/deer.gltf"};
    EXPECT_EQ(code->clipCount(), 0u);
    code->ReloadClips();
    ASSERT_TRUE(code->Play("Walk"));
    // A quarter of the way to the file's x of 1, with the sign turned as above.
    Seconds(0.25);
    EXPECT_NEAR(stagHead->transform()->localPosition().x, -0.25f, 2e-2f);

    // One clip that cannot be found refuses the load: no object comes back, and the error names
    // the asset.
    made = LoadText(R"({"objects": [{"name": "Doe", "components": [
        {"type": "Animation", "fields": {"clips": [{"asset": "models/none.gltf#Walk"}]}}]}]})",
                    &error);
    EXPECT_TRUE(made.empty());
    EXPECT_NE(error.find("models/none.gltf"), std::string::npos) << error;
}

// The program registers no cache of its own: controllers named by scene files load through the
// default asset cache over the content roots, beside the scene-file loaders.
TEST_F(AnimationAssetTest, ControllersLoadThroughTheDefaultCacheAsTheProgramRegistersThem) {
    // Drops the loaders that set-up tied to the fixture's own cache, so the ones registered next
    // go through the default cache.
    AssetLoaders::Clear();
    RegisterAssetLoaders();
    RegisterAnimTypes();
    // Must be set before LoadText, which resolves both the model and the controller through it.
    DefaultAssetCache::Set(std::vector<std::filesystem::path>{root});
    std::ofstream(root / "deer_controller.json") << R"({"parameters": [{"name": "speed", "type": "float"}],
        "states": [{"name": "Walk"}]})";
    std::string error;
    auto made = LoadText(R"({"objects": [{"name": "Deer", "components": [
        {"type": "Animator", "fields": {"model": {"asset": "models/deer.gltf"},
                                         "controller": {"asset": "deer_controller.json"}}}],
        "children": [{"name": "Head"}]}]})",
                         &error);
    // Cleared before the first ASSERT, because a failed ASSERT leaves the function and would hand
    // this cache on to later tests. The loaded animator goes on running without it.
    DefaultAssetCache::Set(std::shared_ptr<AssetCache>());
    ASSERT_EQ(made.size(), 1u) << error;
    Seconds(0.1);
    EXPECT_EQ(made[0]->GetComponent<Animator>()->currentState(), "Walk");
}

TEST_F(AnimationTest, CulledPlayerKeepsTimeButWritesNoPose) {
    anim->AddClip(RampClip("Ramp", "Deer/Neck/Head"));
    anim->cullingType = AnimationCullingType::BasedOnRenderers;
    anim->Play("Ramp");
    // Being culled matters only while cullingType is BasedOnRenderers. The clock runs on, but the
    // head stays where it was.
    anim->SetCulled(true);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(HeadX(), 0.f);
    EXPECT_NEAR((*anim)["Ramp"]->time, 0.5f, 1e-3f);
    // The culled flag is still set but no longer counts. The pose jumps to where the clock is, 0.5
    // + 0.1 = 0.6, instead of resuming from 0.
    anim->cullingType = AnimationCullingType::AlwaysAnimate;
    Seconds(0.1);
    EXPECT_NEAR(HeadX(), 0.6f, 2e-3f);
}

TEST_F(AnimationTest, FreshEngineGetsFreshSystem) {
    anim->AddClip(RampClip("Ramp", "Deer/Neck/Head"));
    anim->Play("Ramp");
    Seconds(0.1);
    // Find hands out a shared pointer, so holding on to it keeps the system alive.
    auto first = AnimationSystem::Find(*engine);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->driverCount(), 1u);
    std::weak_ptr<AnimationSystem> old = first;
    // Without this release the test itself would keep the system alive and the expiry check below
    // would fail.
    first.reset();
    // The scene manager was built on the engine, so it goes first. The fixture's object pointers
    // are not used from here on.
    scenes.reset();
    engine.reset();
    EXPECT_TRUE(old.expired());
    engine = std::make_unique<Engine>();
    scenes = std::make_unique<SceneManager>(*engine);
    auto* go = GameObject::Create("Again");
    auto* a = go->AddComponent<Animation>();
    // The path names the player's own object, so this clip moves the root itself.
    a->AddClip(RampClip("Ramp", "Again"));
    a->Play("Ramp");
    Seconds(0.5);
    EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 2e-3f);
    // One driver, not two: nothing is carried over from the first engine.
    EXPECT_EQ(AnimationSystem::Find(*engine)->driverCount(), 1u);
}

}  // namespace
