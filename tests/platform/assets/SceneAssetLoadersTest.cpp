/*
 * Checks that asset fields in scene JSON are filled through the registered loaders, and that a
 * scene with an unusable asset is refused as a whole. The fixture puts a temporary folder at the
 * front of the content roots, registers the loaders and writes small sample files; Scene wraps
 * field values in a one-object scene holding an AssetHolder. The default cache and the loaders
 * outlive a single test, so whatever a test installs has to be undone.
 */
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/core/Reflect.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// A component naming one asset of several kinds, as game components will.
class AssetHolder : public Behaviour {
public:
    Asset<TextureData> texture;
    Asset<HeightmapData> heights;
    Asset<SoundClipData> sound;
    Asset<MeshData> mesh;
    Asset<MaterialData> material;

    // These strings are the keys used in scene JSON, so a new asset field needs an entry here
    // before a scene can fill it.
    static void Reflect(TypeBuilder<AssetHolder>& t) {
        t.field("texture", &AssetHolder::texture)
            .field("heights", &AssetHolder::heights)
            .field("sound", &AssetHolder::sound)
            .field("mesh", &AssetHolder::mesh)
            .field("material", &AssetHolder::material);
    }
};

class SceneAssetLoadersTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterType<AssetHolder, Behaviour>("AssetHolder");
        auto roots = ContentRoots::Get();
        // Inserted in front, with the roots already set kept behind it.
        roots.insert(roots.begin(), dir.path());
        ContentRoots::Set(roots);
        RegisterAssetLoaders();

        assets_test::WriteBytes(dir / "textures/grass.png", assets_test::PngBytes(4, 2));
        // The second sample is 1, the smallest 16-bit step, and the last is the maximum; reducing
        // the picture to 8 bits would lose the first of these.
        assets_test::WriteGray16Png(dir / "terrain/h.png", 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 65535});
        assets_test::WriteWav(dir / "sounds/shot.wav", 8000, 1, std::vector<std::int16_t>(800, 1000));
        assets_test::WriteText(dir / "materials/m.json",
                               R"({"shader": "lit", "textures": {"_MainTex": "textures/grass.png"}})");
        assets_test::GltfBuilder gltf;
        const std::vector<float> pos = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        tinygltf::Mesh m;
        m.name = "Tri";
        tinygltf::Primitive prim;
        prim.attributes["POSITION"] = gltf.Floats(pos, TINYGLTF_TYPE_VEC3);
        prim.indices = gltf.Indices({0, 1, 2});
        m.primitives.push_back(prim);
        gltf.model.meshes.push_back(m);
        const int node = gltf.Node("Tri");
        gltf.model.nodes[node].mesh = 0;
        gltf.model.scenes[0].nodes = {node};
        assets_test::WriteText(dir / "models/tri.gltf", gltf.Text());
    }
    void TearDown() override {
        // Drops a cache installed by a test, so that it cannot serve the next one.
        DefaultAssetCache::Set(nullptr);
        SceneFixture::TearDown();
    }

    // fields must be a complete JSON object, since it is pasted in as it stands. The closing text
    // ends the component, its list, the object, its list and the scene, in that order.
    static std::string Scene(const std::string& fields) {
        return R"({"objects": [{"name": "holder", "components": [{"type": "AssetHolder", "fields": )" +
               fields + "}]}]}";
    }

    assets_test::TempDir dir;
};

}  // namespace

TEST_F(SceneAssetLoadersTest, SceneFieldsLoadEachKindOfAsset) {
    std::string error;
    auto roots =
        LoadText(Scene(R"({"texture": {"asset": "textures/grass.png"}, "heights": {"asset": "terrain/h.png"},
        "sound": {"asset": "sounds/shot.wav"}, "mesh": {"asset": "models/tri.gltf#Tri"},
        "material": {"asset": "materials/m.json"}})"),
                 &error);
    ASSERT_EQ(roots.size(), 1u) << error;
    auto* h = roots[0]->GetComponent<AssetHolder>();
    ASSERT_TRUE(h->texture);
    EXPECT_EQ(h->texture.path, "textures/grass.png");
    EXPECT_EQ(h->texture->width, 4);
    EXPECT_EQ(h->texture->format, PixelFormat::RGBA8);
    ASSERT_TRUE(h->heights);
    EXPECT_EQ(h->heights->texture->format, PixelFormat::Gray16) << "heights keep 16 bits";
    // Heights are scaled to 0 to 1: (1, 0) is the second value written, 1 of 65535, and (2, 2) is
    // the ninth, 65535 itself.
    EXPECT_FLOAT_EQ(h->heights->Sample(1, 0), 1.0f / 65535.0f);
    EXPECT_FLOAT_EQ(h->heights->Sample(2, 2), 1.0f);
    ASSERT_TRUE(h->sound);
    EXPECT_EQ(h->sound->frames, 800);
    ASSERT_TRUE(h->mesh);
    EXPECT_EQ(h->mesh->indices.size(), 3u);
    ASSERT_TRUE(h->material);
    EXPECT_EQ(h->material->textures.at("_MainTex").texture, h->texture.ptr) << "one decode, shared";
    EXPECT_EQ(logs.ErrorCount(), 0u);
}

TEST_F(SceneAssetLoadersTest, MissingOrBrokenAssetRefusesTheSceneWithOneLineNamingIt) {
    assets_test::WriteText(dir / "textures/broken.png", "not a picture");
    const struct {
        const char* fields;
        const char* asset;
    } cases[] = {
        {R"({"texture": {"asset": "textures/missing.png"}})", "textures/missing.png"},
        {R"({"texture": {"asset": "textures/broken.png"}})", "textures/broken.png"},
        {R"({"mesh": {"asset": "models/tri.gltf#NoSuchMesh"}})", "models/tri.gltf#NoSuchMesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        // Cleared for each case, so the count of 1 and the last line belong to this load alone.
        logs.Clear();
        assets_test::WriteText(dir / "scenes/bad.json", Scene(c.fields));
        EXPECT_FALSE(LoadScene("bad"));
        EXPECT_EQ(Find("holder"), nullptr) << "nothing half-loaded";
        ASSERT_EQ(logs.ErrorCount(), 1u);
        // The same line must name both the asset and the scene file that asked for it.
        const std::string line = logs.lines().back().text;
        EXPECT_NE(line.find(c.asset), std::string::npos) << line;
        EXPECT_NE(line.find("scenes/bad.json"), std::string::npos) << line;
    }
}

// Tries three sources in turn: the automatic cache over the content roots, one installed with Set,
// and one bound by reference.
TEST_F(SceneAssetLoadersTest, DefaultCacheFollowsContentRootsUntilOneIsSet) {
    auto automatic = DefaultAssetCache::Shared();
    EXPECT_EQ(automatic->Roots(), ContentRoots::Get());
    EXPECT_EQ(DefaultAssetCache::Shared(), automatic) << "kept while the roots stay";

    // An installed cache over other roots is what scenes load through.
    assets_test::TempDir other;
    // Same path as the fixture's 4 by 2 picture but 8 by 8, so the width tells which cache served
    // the load.
    assets_test::WriteBytes(other / "textures/grass.png", assets_test::PngBytes(8, 8));
    auto mine = std::make_shared<AssetCache>(std::vector<std::filesystem::path>{other.path()});
    DefaultAssetCache::Set(mine);
    auto roots = LoadText(Scene(R"({"texture": {"asset": "textures/grass.png"}})"));
    ASSERT_EQ(roots.size(), 1u);
    auto* h = roots[0]->GetComponent<AssetHolder>();
    EXPECT_EQ(h->texture->width, 8);
    EXPECT_EQ(h->texture.ptr, mine->LoadTexture("textures/grass.png").asset);

    // A cache bound by reference serves loads itself.
    AssetCache bound({dir.path()});
    RegisterAssetLoaders(bound);
    std::string error;
    EXPECT_EQ(AssetLoaders::Load<TextureData>("textures/grass.png", error),
              bound.LoadTexture("textures/grass.png").asset);
    // bound is a local variable, so the loaders must be registered afresh before it is destroyed;
    // otherwise they would keep referring to a dead cache.
    RegisterAssetLoaders();
}
