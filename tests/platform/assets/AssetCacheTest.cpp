/*
 * Tests the asset cache against files that the tests write into a fresh temp folder with two
 * content roots. A test writes PNG, JSON or font files, loads them through the cache, and then
 * checks the returned asset, the error text, the log and the cache counters. The counters show
 * what the assets alone cannot: whether a load decoded again, shared an earlier result, or left
 * something behind after a release. Two tests run threads against one cache, and one switches a
 * static flag that affects other caches in the process.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetFixtures.h"

namespace platform {
namespace {

using namespace assets_test;
using ::testing::HasSubstr;

class AssetCacheTest : public ::testing::Test {
protected:
    // Members are built in this order, so the folder exists before the roots are named from it and
    // the cache is made. They go in reverse order, so the cache is gone before the folder's
    // destructor runs.
    TempDir dir;
    fs::path authored = dir / "repo";
    fs::path generated = dir / "build";
    // Root order is search order: the authored folder is asked before the generated one.
    AssetCache cache{{authored, generated}};
};

TEST_F(AssetCacheTest, FirstRootWithTheFileWins) {
    WriteBytes(authored / "textures/shared.png", PngBytes(1, 1));
    WriteBytes(generated / "textures/shared.png", PngBytes(2, 2));
    WriteBytes(generated / "textures/generated.png", PngBytes(3, 3));

    // The widths tell the files apart: 1 can come only from the authored copy, 2 would mean the
    // generated copy had won.
    EXPECT_EQ(cache.LoadTexture("textures/shared.png")->width, 1);
    EXPECT_EQ(cache.LoadTexture("textures/generated.png")->width, 3);
    EXPECT_EQ(*cache.Resolve("textures/generated.png"), generated / "textures/generated.png");
    EXPECT_TRUE(cache.Exists("./textures//shared.png"));
    EXPECT_FALSE(cache.Exists("textures/none.png"));
    // One asset per normalized path, whatever spelling asked for it.
    EXPECT_EQ(cache.LoadTexture("./textures//shared.png").asset,
              cache.LoadTexture("textures/shared.png").asset);
    // Four texture loads above touch two distinct files, so two decodes; Resolve, Exists and the
    // second spelling add none.
    EXPECT_EQ(cache.Stats().decodes, 2u);
}

TEST_F(AssetCacheTest, PathsOutsideTheRootsAreRefused) {
    // This file exists, beside the two roots, so a refusal below comes from the path check and not
    // from a missing file.
    WriteBytes(dir / "secret.png", PngBytes(1, 1));
    WriteBytes(generated / "textures/ok.png", PngBytes(1, 1));
    LogCapture log;
    // A climb out of the root, a climb hidden behind a real folder name, an absolute path, and an
    // empty path. From build, the second one would land on the secret file if it were followed.
    for (const std::string& p : {std::string("../secret.png"), std::string("textures/../../secret.png"),
                                 (dir / "secret.png").string(), std::string("")}) {
        SCOPED_TRACE(p);
        auto r = cache.LoadTexture(p);
        EXPECT_FALSE(r);
        EXPECT_FALSE(cache.Exists(p));
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(cache.ReadFile(p, &bytes, nullptr));
    }
    // One error for each of the four LoadTexture calls; Exists and ReadFile refuse the same paths
    // without logging one. The count is taken before the missing sound below, which would change
    // it.
    EXPECT_EQ(log.Count("error"), 4);
    auto missing = cache.LoadSound("sounds/none.wav");
    EXPECT_EQ(missing.error, "sounds/none.wav: file not found in the content roots");
}

TEST_F(AssetCacheTest, ReleaseUnreferencedFreesWhatNobodyHolds) {
    WriteBytes(generated / "textures/bark.png", PngBytes(2, 2));
    WriteBytes(generated / "textures/leaf.png", PngBytes(2, 2));
    WriteText(authored / "materials/tree.json",
              R"({"shader": "lit", "floats": {"_Glossiness": 0.2}, "colors": {"_Color": [1, 0.5, 0]},
                  "textures": {"_MainTex": "textures/bark.png"}})");

    auto leaf = cache.LoadTexture("textures/leaf.png");
    auto material = cache.LoadMaterial("materials/tree.json");
    ASSERT_TRUE(material) << material.error;
    // The leaf, the material, and the bark texture that the material loaded for itself.
    EXPECT_EQ(cache.Stats().cached, 3u);
    // Nothing may go yet: the test holds the leaf and the material, and the material holds the
    // bark.
    EXPECT_EQ(cache.ReleaseUnreferenced(), 0u);

    // Assigning an empty result drops the test's reference; the cache's own entry remains until
    // the release below.
    material = {};
    // The material goes, and with it the bark texture only it held; the leaf stays.
    EXPECT_EQ(cache.ReleaseUnreferenced(), 2u);
    EXPECT_EQ(cache.Stats().cached, 1u);
    // The same pointer as before shows that the leaf stayed cached and was not decoded afresh.
    EXPECT_EQ(cache.LoadTexture("textures/leaf.png").asset, leaf.asset);

    leaf = {};
    EXPECT_EQ(cache.ReleaseUnreferenced(), 1u);
    EXPECT_EQ(cache.Stats().cached, 0u);
    EXPECT_EQ(cache.Stats().bytes, 0u);
}

TEST_F(AssetCacheTest, ConcurrentLoadsDecodeOnceAndShareThePointer) {
    // A large picture makes the decode take longer, which gives the other threads a better chance
    // to ask while it is still loading.
    WriteBytes(generated / "textures/big.png",
               PngBytes(512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 9)));
    WriteBytes(generated / "textures/broken.png", std::vector<std::uint8_t>(64, 1));
    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<const TextureData>> got(kThreads);
    std::vector<std::string> errors(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    LogCapture log;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // A start barrier: each thread counts itself in and then waits for all eight, so that
            // the loads begin close together instead of one after another.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            // Each thread writes its own slot of vectors sized beforehand, so the slots need no
            // lock; the main thread reads them after the joins.
            got[i] = cache.LoadTexture("textures/big.png").asset;
            errors[i] = cache.LoadTexture("textures/broken.png").error;
            cache.Stats();
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(got[i], nullptr);
        EXPECT_EQ(got[i], got[0]);
        EXPECT_THAT(errors[i], HasSubstr("textures/broken.png: "));
    }
    // Eight requests for the big picture give one decode and one entry of 512 * 512 * 4 = 1048576
    // bytes. The broken file leaves no entry, and nothing may remain marked as loading.
    AssetCache::CacheStats s = cache.Stats();
    EXPECT_EQ(s.decodes, 1u);
    EXPECT_EQ(s.cached, 1u);
    EXPECT_EQ(s.loading, 0u);
    EXPECT_EQ(s.bytes, 512u * 512u * 4u);
    EXPECT_GE(s.failures, 1u);                // failures are not cached, so later callers may retry
    EXPECT_EQ(log.Count("error"), kThreads);  // one line per failed call
}

// Loads, releases and stats racing each other; the asan preset checks the memory side.
TEST_F(AssetCacheTest, ReleaseWhileOtherThreadsLoad) {
    for (int i = 0; i < 4; ++i)
        WriteBytes(generated / ("textures/t" + std::to_string(i) + ".png"), PngBytes(8, 8));
    std::atomic<bool> stop{false};
    std::thread releaser([&] {
        while (!stop.load()) {
            cache.ReleaseUnreferenced();
            cache.Stats();
        }
    });
    std::vector<std::thread> loaders;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        loaders.emplace_back([&, t] {
            for (int k = 0; k < 200; ++k) {
                // The threads start on different files and walk round all four, so they meet on
                // the same file at varying moments. The handle dies at the end of each pass, which
                // lets the releaser free the texture while another thread asks for it.
                auto tex = cache.LoadTexture("textures/t" + std::to_string((t + k) % 4) + ".png");
                // The fixture's blue is 200, or about 0.78 as a fraction, so a value under 0.7
                // means wrong or freed pixels.
                if (!tex || tex->Pixel(7, 7).b < 0.7f) bad.fetch_add(1);
            }
        });
    }
    // The loaders end by themselves but the releaser runs until the flag is set, so the flag has
    // to come between the two joins.
    for (auto& l : loaders) l.join();
    stop = true;
    releaser.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(cache.Stats().loading, 0u);
    // The releaser may have made its last pass while a handle was still alive, so one more release
    // is needed before the cache can be expected empty.
    cache.ReleaseUnreferenced();
    EXPECT_EQ(cache.Stats().cached, 0u);
}

TEST_F(AssetCacheTest, MaterialPropertiesAndAssets) {
    // A cubemap path names a folder, and the faces are six pictures in it with these names.
    const char* faces[] = {"px", "nx", "py", "ny", "pz", "nz"};
    for (const char* f : faces)
        WriteBytes(generated / "sky/scope" / (std::string(f) + ".png"), PngBytes(2, 2));
    WriteBytes(generated / "textures/lens.png", PngBytes(3, 1));
    WriteText(authored / "materials/lens.json", R"({
        "shader": "scopelens",
        "floats": {"_Glossiness": 0.2, "_Zoom": 4},
        "colors": {"_Color": [1, 0.5, 0.25, 0.75], "_Tint": [0, 1, 0]},
        "textures": {"_MainTex": "textures/lens.png"},
        "cubemaps": {"_Cube": "sky/scope"}})");
    auto m = cache.LoadMaterial("materials/lens.json");
    ASSERT_TRUE(m) << m.error;
    EXPECT_EQ(m->shader, "scopelens");
    EXPECT_FLOAT_EQ(m->floats.at("_Glossiness"), 0.2f);
    EXPECT_FLOAT_EQ(m->floats.at("_Zoom"), 4.0f);
    EXPECT_EQ(m->colors.at("_Color"), glm::vec4(1, 0.5f, 0.25f, 0.75f));
    // The file gives three numbers for this colour; alpha is filled in as 1.
    EXPECT_EQ(m->colors.at("_Tint"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(m->textures.at("_MainTex").path, "textures/lens.png");
    // The material holds the very texture the cache hands out, not a copy of it.
    EXPECT_EQ(m->textures.at("_MainTex").texture, cache.LoadTexture("textures/lens.png").asset);
    EXPECT_EQ(m->cubemaps.at("_Cube").cubemap->size, 2);
}

// A run that draws nothing keeps a colour picture's size and not its pixels; a heightmap keeps its
// samples, and a cut-off picture is refused with the same reason as when it is decoded.
TEST_F(AssetCacheTest, WithoutColourPixelsPicturesKeepTheirSizeAndCutOffFilesAreStillRefused) {
    WriteBytes(authored / "textures/wide.png", PngBytes(5, 3));
    WriteGray16Png(authored / "terrain/height.png", 2, 2, {0, 100, 200, 65535});
    std::vector<std::uint8_t> cut = PngBytes(4, 4);
    // A PNG's closing IEND chunk takes 12 bytes, so dropping 20 also cuts into the chunk before
    // it.
    cut.resize(cut.size() - 20);
    WriteBytes(authored / "textures/cut.png", cut);
    AssetCache full{{authored}};
    const std::string fullReason = full.LoadTexture("textures/cut.png").error;
    ASSERT_FALSE(fullReason.empty());

    // The flag is static, so it reaches the caches of later tests too. It is put back before the
    // first ASSERT below, because a failing ASSERT leaves the test at once and would skip the
    // reset.
    AssetCache::colourPixels = false;
    AssetCache sizes{{authored}};
    auto wide = sizes.LoadTexture("textures/wide.png");
    auto height = sizes.LoadHeightmap("terrain/height.png");
    auto damaged = sizes.LoadTexture("textures/cut.png");
    AssetCache::colourPixels = true;

    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 5);
    EXPECT_EQ(wide->height, 3);
    EXPECT_TRUE(wide->pixels.empty());
    ASSERT_TRUE(height);
    EXPECT_EQ(height->pixels16, (std::vector<std::uint16_t>{0, 100, 200, 65535}));
    EXPECT_FALSE(damaged);
    EXPECT_EQ(damaged.error, fullReason);
    // This cache has not loaded the wide picture before, so the 5 * 3 * 4 = 60 bytes come from a
    // decode made after the flag was put back.
    EXPECT_EQ(full.LoadTexture("textures/wide.png")->pixels.size(), 5u * 3u * 4u) << "the default decodes";
}

TEST_F(AssetCacheTest, BadMaterialsAndFontsFailWithOneClearError) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"shader\": \"lit\"", "not valid JSON"},
        {"[1, 2]", "a material file must hold a JSON object"},
        {"{\"floats\": {}}", "\"shader\" must be a non-empty string"},
        {"{\"shader\": \"lit\", \"floats\": {\"_G\": \"high\"}}", "floats._G must be a number"},
        {"{\"shader\": \"lit\", \"colors\": {\"_Color\": [1, 2]}}", "colors._Color must be"},
        {"{\"shader\": \"lit\", \"textures\": {\"_MainTex\": \"textures/none.png\"}}",
         "textures._MainTex: textures/none.png: file not found"},
        {"{\"shader\": \"lit\", \"textures\": {\"_MainTex\": \"../x.png\"}}", "textures._MainTex: ../x.png"},
        {"{\"shader\": \"lit\", \"cubemaps\": {\"_Cube\": \"sky/none\"}}",
         "cubemaps._Cube: sky/none: face px"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Every case gets its own file name, so no case can meet the result of an earlier one.
        const std::string path = "materials/bad" + std::to_string(i++) + ".json";
        WriteText(authored / path, c.json);
        LogCapture log;
        auto r = cache.LoadMaterial(path);
        EXPECT_FALSE(r);
        EXPECT_THAT(r.error, HasSubstr(path + ": " + c.reason));
        // One line even where the fault lies in a texture or cubemap the material names: the inner
        // failure becomes part of the material's error and is not logged separately.
        EXPECT_EQ(log.Count("error"), 1) << log.text();
    }

    std::vector<std::uint8_t> ttf = {0, 1, 0, 0, 0, 10, 0, 128, 0, 3, 0, 32, 'h', 'e', 'a', 'd'};
    WriteBytes(generated / "fonts/ui.ttf", ttf);
    // PNG bytes under a font's name: the content decides, not the extension.
    WriteBytes(generated / "fonts/bad.ttf", PngBytes(1, 1));
    auto font = cache.LoadFont("fonts/ui.ttf");
    ASSERT_TRUE(font) << font.error;
    EXPECT_EQ(font->bytes, ttf);
    LogCapture log;
    EXPECT_THAT(cache.LoadFont("fonts/bad.ttf").error, HasSubstr("fonts/bad.ttf: not a TrueType"));
    EXPECT_EQ(log.Count("error"), 1);
}

}  // namespace
}  // namespace platform
