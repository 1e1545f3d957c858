// The planar mirror: its texture sizes, companions and guards without a GPU, and offscreen
// pictures of what it shows and what it must not show.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "effects/EffectsTypes.h"
#include "effects/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/BuiltinAssets.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "support/GpuScene.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;
using game::Reflection;
using game::ReflectionQuality;

// Counts the render callbacks of its object, and which cameras they came from.
class WillRenderProbe : public Behaviour {
public:
    int calls = 0;
    int fromMirrors = 0;
    void OnWillRenderObject() override {
        ++calls;
        if (Reflection::s_InsideRendering) ++fromMirrors;
    }
};

class MirrorScene : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        game::RegisterEffectsTypes();
        RenderSettings::Reset();
        Screen::width = 160;
        Screen::height = 120;
    }

    GameObject* Box(const std::string& name, glm::vec3 pos, const std::string& material, int layer = 0,
                    glm::vec3 scale = glm::vec3(1)) {
        GameObject* go = Spawn(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->SetLayer(layer);
        auto* mr = go->AddComponent<MeshRenderer>();
        std::string error;
        mr->mesh = {BuiltinMesh("builtin/cube", error), "builtin/cube"};
        mr->SetMaterial({BuiltinMaterial(material, error), material});
        go->AddComponent<WillRenderProbe>();
        return go;
    }

    // A 20 m water square on the water layer, facing up at `y`.
    Reflection* Water(const std::string& name, float y, int layer = 4) {
        GameObject* go = Spawn(name);
        go->transform()->SetPosition({0, y, 4});
        go->transform()->SetLocalScale({2, 1, 2});
        go->SetLayer(layer);
        auto* mr = go->AddComponent<MeshRenderer>();
        std::string error;
        mr->mesh = {BuiltinMesh("builtin/plane", error), "builtin/plane"};
        auto mat = std::make_shared<MaterialData>();
        mat->shader = "water";
        mat->colors["_Color"] = {1, 1, 1, 1};
        mat->floats["_Distortion"] = 0.f;
        mr->SetMaterial({mat, "water"});
        go->AddComponent<WillRenderProbe>();
        return go->AddComponent<Reflection>();
    }

    Camera* Eye() {
        GameObject* go = Spawn("Eye");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 2, -6});
        go->transform()->SetEulerAngles({12, 0, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.1f, 0.1f, 0.6f, 1};
        return cam;
    }

    static int probeCalls(GameObject* go, bool mirrorsOnly = false) {
        auto* p = go->GetComponent<WillRenderProbe>();
        return mirrorsOnly ? p->fromMirrors : p->calls;
    }
};

TEST_F(MirrorScene, TextureSizeFollowsTheQualityAtRunTime) {
    Eye();
    Reflection* water = Water("Water", 0);
    struct LevelAfter {
        int level = QualitySettings::GetQualityLevel();
        ~LevelAfter() { QualitySettings::SetQualityLevel(level); }
    } restore;
    QualitySettings::SetQualityLevel(4);
    water->reflectionQuality = ReflectionQuality::High;
    Step();
    ASSERT_TRUE(water->reflectionTexture());
    EXPECT_EQ(water->reflectionTexture()->width(), 1024);
    EXPECT_EQ(water->reflectionTexture()->height(), 1024);
    EXPECT_EQ(water->reflectionTexture()->depth(), 16);
    EXPECT_EQ(water->reflectionTextureName().rfind("__MirrorReflection", 0), 0u);
    const RenderTexture* high = water->reflectionTexture().get();

    water->reflectionQuality = ReflectionQuality::Low;
    Step();
    EXPECT_NE(water->reflectionTexture().get(), high);
    EXPECT_EQ(water->reflectionTexture()->width(), 256);
    water->reflectionQuality = ReflectionQuality::Medium;
    Step();
    EXPECT_EQ(water->reflectionTexture()->width(), 512);
    // Below level 4 the mirror takes half the size, down to 256.
    QualitySettings::SetQualityLevel(3);
    Step();
    EXPECT_EQ(water->reflectionTexture()->width(), 256);
    water->reflectionQuality = ReflectionQuality::High;
    Step();
    EXPECT_EQ(water->reflectionTexture()->width(), 512);
    // The surface's renderer reads the new texture; the shared material asset is left alone.
    auto* mr = water->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr->renderTextures().at("_ReflectionTex"), water->reflectionTexture());
    EXPECT_TRUE(mr->materials.front()->textures.empty());
}

TEST_F(MirrorScene, NoRecursionAndLayerFourNeverReflected) {
    Camera* eye = Eye();
    Reflection* first = Water("Water", 0);
    first->m_ReflectLayers = -1;  // asks for layer 4 too
    // A second mirror the first one sees (not on the water layer, so it is in the mirror's view).
    Reflection* second = Water("Puddle", 0.5f, 0);
    second->transform()->SetLocalScale({0.2f, 1, 0.2f});
    GameObject* onWaterLayer = Box("Buoy", {0, 1, 4}, "builtin/unlit#ffff00", 4);
    GameObject* plain = Box("Rock", {1, 1, 4}, "builtin/unlit#ff0000");
    Step();

    // One companion each, for the eye only: the pass returned at once inside the other's render.
    EXPECT_EQ(first->companionCount(), 1u);
    EXPECT_EQ(second->companionCount(), 1u);
    EXPECT_TRUE(first->companionFor(eye));
    EXPECT_FALSE(Reflection::s_InsideRendering);
    EXPECT_GE(probeCalls(second->gameObject(), true), 1) << "the puddle is in the water's view";
    // The companion's mask leaves out layer 4; the eye sees the buoy, the mirror does not.
    EXPECT_EQ(first->companionFor(eye)->cullingMask & (1 << 4), 0);
    EXPECT_EQ(probeCalls(onWaterLayer, true), 0);
    EXPECT_EQ(probeCalls(onWaterLayer), 1);
    EXPECT_GE(probeCalls(plain, true), 1);
}

TEST_F(MirrorScene, DisableRemovesCompanionsAndTextureEnableMakesThemAgain) {
    Camera* eye = Eye();
    Reflection* water = Water("Water", 0);
    Step();
    const std::string name = "Mirror Refl Camera of " + water->gameObject()->name() + " for " + eye->gameObject()->name();
    ASSERT_TRUE(GameObject::Find(name));
    EXPECT_FALSE(water->companionFor(eye)->enabled()) << "only drawn by hand";

    water->SetEnabled(false);
    EXPECT_FALSE(GameObject::Find(name)) << "removed at once";
    EXPECT_EQ(water->companionCount(), 0u);
    EXPECT_FALSE(water->reflectionTexture());
    Step();
    EXPECT_FALSE(GameObject::Find(name)) << "a disabled mirror makes nothing";

    water->SetEnabled(true);
    Step();
    EXPECT_EQ(water->companionCount(), 1u);
    EXPECT_TRUE(water->reflectionTexture());
}

TEST_F(MirrorScene, PixelLightsAreOffOnlyWhileTheMirrorDraws) {
    Eye();
    Water("Water", 0);
    // Records the pixel-light count each time something is about to be drawn by a mirror.
    struct LightProbe : Behaviour {
        int seenInMirror = -1;
        void OnWillRenderObject() override {
            if (Reflection::s_InsideRendering) seenInMirror = QualitySettings::pixelLightCount;
        }
    };
    GameObject* rock = Box("Rock", {0, 1, 4}, "builtin/lit");
    auto* probe = rock->AddComponent<LightProbe>();
    QualitySettings::pixelLightCount = 2;
    Step();
    EXPECT_EQ(probe->seenInMirror, 0);
    EXPECT_EQ(QualitySettings::pixelLightCount, 2);
    QualitySettings::pixelLightCount = 1;
}

// ---- offscreen pictures -----------------------------------------------------------------

void keep(const ImageRgba8& img, const std::string& name) {
    const char* dir = std::getenv("WILDSCOPE_RENDER_TEST_PNG");
    if (!dir) return;
    std::string error;
    writePng((std::filesystem::path(dir) / (name + ".png")).string(), img, error);
}

// Only what can show on the surface is drawn into the mirror: what lies off the surface's part of
// the view and what would cover less than two of its texels are left out; the eye still sees both.
TEST_F(MirrorScene, MirrorDrawsOnlyWhatCanShowOnItsSurface) {
    Eye();
    Reflection* water = Water("Pool", 0);
    water->transform()->SetLocalScale({0.2f, 1, 0.2f});  // 2 m across
    GameObject* above = Box("Above", {0, 1, 4}, "builtin/unlit#ff0000");
    GameObject* aside = Box("Aside", {6, 1, 4}, "builtin/unlit#ff0000");
    GameObject* pebble = Box("Pebble", {0.3f, 0.3f, 4}, "builtin/unlit#ff0000", 0, glm::vec3(0.02f));
    Step();
    EXPECT_GE(probeCalls(above, true), 1);
    EXPECT_EQ(probeCalls(aside, true), 0);
    EXPECT_EQ(probeCalls(pebble, true), 0);
    EXPECT_EQ(probeCalls(aside), 1);
    EXPECT_EQ(probeCalls(pebble), 1);
}

bool reddish(glm::u8vec4 p) { return p.r > 150 && p.g < 80 && p.b < 80; }
bool greenish(glm::u8vec4 p) { return p.g > 120 && p.r < 100 && p.b < 100; }
bool background(glm::u8vec4 p) { return p.b > 120 && p.r < 60 && p.g < 60; }

class MirrorSceneGpu : public wildscope::testing::GpuScene<MirrorScene, 160, 120> {
protected:
    glm::u8vec4 pixelAt(const ImageRgba8& img, const Camera& cam, glm::vec3 world) {
        const glm::vec3 s = cam.WorldToScreenPoint(world);
        return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    }
};

TEST_F(MirrorSceneGpu, AboveShowsMirroredBelowNeverShows) {
    Camera* eye = Eye();
    Reflection* water = Water("Water", 0);
    water->reflectionQuality = ReflectionQuality::Medium;
    Box("Red", {0, 1.2f, 4}, "builtin/unlit#ff0000");
    // A wide slab under the surface: mirrored, it would lie between the eye and the water.
    Box("Green", {0, -0.6f, 2}, "builtin/unlit#00ff00", 0, {30, 0.4f, 30});
    Box("Yellow", {-2.5f, 1.2f, 4}, "builtin/unlit#ffff00", 4);
    Step(2);
    const ImageRgba8 img = frame();
    keep(img, "mirror_water");

    // The red box stands above the water and shows upside down below the surface.
    EXPECT_TRUE(reddish(pixelAt(img, *eye, {0, 1.2f, 4})));
    const glm::u8vec4 mirrored = pixelAt(img, *eye, {0, -1.15f, 4});
    EXPECT_TRUE(reddish(mirrored)) << int(mirrored.r) << "," << int(mirrored.g) << "," << int(mirrored.b);
    // Beside it the water mirrors the sky, not the slab under it.
    const glm::u8vec4 aside = pixelAt(img, *eye, {3.5f, 0, 4});
    EXPECT_TRUE(background(aside)) << int(aside.r) << "," << int(aside.g) << "," << int(aside.b);
    EXPECT_FALSE(greenish(pixelAt(img, *eye, {0, 0, 1})));
    // The yellow box on the water layer is seen directly but has no mirror image.
    const glm::u8vec4 yellowMirror = pixelAt(img, *eye, {-2.5f, -1.15f, 4});
    EXPECT_TRUE(background(yellowMirror)) << int(yellowMirror.r) << "," << int(yellowMirror.g);
}

// Lake water: looked down into, its own deep colour (lit by the place's light) shows, with a
// quarter of the mirror; across it at a grazing view, nearly all the mirrored sky.
TEST_F(MirrorSceneGpu, WaterShowsItsDepthLookedDownAndTheSkyAtAGrazingView) {
    Camera* eye = Eye();
    eye->backgroundColor = {0, 0, 1, 1};
    Reflection* water = Water("Water", 0);
    auto lake = std::make_shared<MaterialData>(*water->GetComponent<MeshRenderer>()->materials.front());
    lake->colors["_DeepColor"] = {0, 0.8f, 0, 1};
    lake->floats["_Reflectivity"] = 0.25f;
    water->GetComponent<MeshRenderer>()->SetMaterial({lake, "lake"});
    struct View {
        const char* name;
        glm::vec3 from, euler;
        float ambient;
        int minGreen, maxGreen, minBlue, maxBlue;
    };
    const View views[] = {
        {"down", {0, 8, 4}, {90, 0, 0}, 1.0f, 135, 170, 50, 90},
        {"down_dim", {0, 8, 4}, {90, 0, 0}, 0.5f, 60, 90, 50, 90},
        {"grazing", {0, 0.4f, -8}, {2, 0, 0}, 1.0f, 0, 40, 200, 255},
    };
    for (const View& v : views) {
        RenderSettings::ambientLight = {v.ambient, v.ambient, v.ambient, 1};
        eye->transform()->SetPosition(v.from);
        eye->transform()->SetEulerAngles(v.euler);
        Step(2);
        const ImageRgba8 img = frame();
        keep(img, std::string("lake_water_") + v.name);
        const glm::u8vec4 p = pixelAt(img, *eye, {0, 0, 4});
        EXPECT_TRUE(p.g >= v.minGreen && p.g <= v.maxGreen && p.b >= v.minBlue && p.b <= v.maxBlue && p.r < 20)
            << v.name << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

}  // namespace
