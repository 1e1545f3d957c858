// The UI in the render step: a fixture scene (lit box in fog under a HUD) drawn offscreen through
// the components, and the frame order the render system and the UI share in every run.
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/assets/SceneAssetLoaders.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/ContentRoots.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiFont.h"
#include "UiTestSupport.h"
#include "support/GpuScene.h"

namespace {

using namespace platform;

constexpr int kW = 320, kH = 240;

glm::vec3 Rgb(glm::u8vec4 p) { return glm::vec3(p) / 255.0f; }
bool Near(glm::u8vec4 p, glm::vec3 want, float tol = 0.05f) {
    const glm::vec3 d = glm::abs(Rgb(p) - want);
    return d.x <= tol && d.y <= tol && d.z <= tol;
}
bool IsTextColour(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b < 80; }  // yellow
std::string Str(glm::u8vec4 p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

class UiRenderScene : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderTypes();
        RegisterAssetLoaders();
        RenderSettings::Reset();
        Screen::width = kW;
        Screen::height = kH;
    }
    void TearDown() override {
        UiFixture::TearDown();
        Screen::width = 1280;
        Screen::height = 720;
    }
};

class UiRenderSceneGpu : public wildscope::testing::GpuScene<UiRenderScene, kW, kH> {
protected:
    void SetUp() override {
        GpuScene::SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        WritePanelPicture();
    }
    void TearDown() override {
        GpuScene::TearDown();
        std::error_code ec;
        if (!pictures_.empty()) std::filesystem::remove_all(pictures_, ec);
    }

    // The panel's 2x2 sprite: green top row, blue bottom row (shows the image is not upside down).
    void WritePanelPicture() {
        pictures_ = std::filesystem::temp_directory_path() /
                    ("wildscope_ui_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(pictures_ / "textures");
        ImageRgba8 img;
        img.width = img.height = 2;
        img.pixels = {0, 200, 0, 255, 0, 200, 0, 255, 0, 0, 200, 255, 0, 0, 200, 255};
        std::string error;
        ASSERT_TRUE(writePng((pictures_ / "textures/panel.png").string(), img, error)) << error;
        auto roots = ContentRoots::Get();
        roots.insert(roots.begin(), pictures_);
        ContentRoots::Set(roots);
    }
    std::filesystem::path pictures_;
    ImageRgba8 Frame() {
        ImageRgba8 img = renderer_->readPixels(RenderTarget::screen());
        if (const char* dir = std::getenv("WILDSCOPE_RENDER_TEST_PNG")) {
            std::string error;
            writePng((std::filesystem::path(dir) / "ui_hud_box.png").string(), img, error);
        }
        return img;
    }
    // Pixel at screen coordinates, origin bottom-left.
    static glm::u8vec4 At(const ImageRgba8& img, int x, int y) { return img.at(x, img.height - 1 - y); }

};

TEST_F(UiRenderSceneGpu, HudDrawsOverTheLitBoxInFog) {
    ASSERT_TRUE(LoadScene("hud_box"));
    Step();
    ASSERT_EQ(logs.ErrorCount(), 0u);
    EXPECT_EQ(ui().screenSize(), Vector2(kW, kH)) << "the UI is laid out for the offscreen picture";
    const ImageRgba8 img = Frame();
    ASSERT_EQ(img.width, kW);

    // The 3D scene is still there: the far wall is fog, the box in the middle is lit.
    EXPECT_TRUE(Near(At(img, 300, 110), {0.7f, 0.6f, 0.5f})) << Str(At(img, 300, 110));
    EXPECT_FALSE(Near(At(img, 160, 120), {0.7f, 0.6f, 0.5f}, 0.1f)) << "the box covers the centre";

    // Panel (10..130 x 10..90): its sprite's top row (green) above, bottom row (blue) below.
    EXPECT_TRUE(Near(At(img, 15, 70), {0.f, 200 / 255.f, 0.f})) << Str(At(img, 15, 70));
    EXPECT_TRUE(Near(At(img, 15, 30), {0.f, 0.f, 200 / 255.f})) << Str(At(img, 15, 30));

    // Bar (180..280 x 10..30) filled from the left to half; then the wall's fog shows.
    EXPECT_TRUE(Near(At(img, 205, 20), {1, 0, 0})) << Str(At(img, 205, 20));
    EXPECT_FALSE(Near(At(img, 255, 20), {1, 0, 0}, 0.3f)) << Str(At(img, 255, 20));

    // The masked window (180..220 x 50..90) shows its oversized child only inside itself.
    EXPECT_TRUE(Near(At(img, 200, 70), {1, 0, 1})) << Str(At(img, 200, 70));
    EXPECT_FALSE(Near(At(img, 235, 70), {1, 0, 1}, 0.3f)) << Str(At(img, 235, 70));
    EXPECT_FALSE(Near(At(img, 200, 105), {1, 0, 1}, 0.3f)) << Str(At(img, 200, 105));

    // The label's glyphs are yellow, all inside its rectangle (30..110 x 30..70).
    if (!UiFont::Available()) GTEST_SKIP() << "no font installed";
    const UiDrawCommand* text = nullptr;
    for (const UiDrawCommand& c : ui().drawList().commands())
        if (c.kind == UiDrawCommand::Kind::Text) text = &c;
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rect.x, 30.f);
    EXPECT_EQ(text->rect.y, 30.f);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!IsTextColour(At(img, x, y))) continue;
            (text->rect.Contains({x + 0.5f, y + 0.5f}) ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 40) << "the label is drawn";
    EXPECT_EQ(outside, 0);
}

// Draws with the immediate GUI and counts its calls.
class GuiProbe : public Behaviour {
public:
    int calls = 0;
    void OnGUI() override {
        ++calls;
        GUI::DrawRect({0.f, 0.f, 10.f, 10.f}, Color::white());
    }
};

// With a render system in the world (headless here) the UI builds once a frame, after the
// cameras, whether the canvas or the camera came first: OnGUI runs once and lands in the frame's
// list, and the layout follows the screen.
class UiFrameOrder : public UiRenderScene, public ::testing::WithParamInterface<bool> {};

TEST_P(UiFrameOrder, OneUiFrameAFrame) {
    const bool canvasFirst = GetParam();
    if (canvasFirst) MakeCanvas("Canvas");
    Spawn("Camera")->AddComponent<Camera>();
    if (!canvasFirst) MakeCanvas("Canvas");
    auto* probe = Spawn("Gui")->AddComponent<GuiProbe>();
    int builds = 0;
    ui().frameReady.push_back([&builds](const UiDrawList&) { ++builds; });
    Step(3);
    EXPECT_EQ(probe->calls, 3);
    EXPECT_EQ(builds, 3);
    ASSERT_EQ(ui().drawList().size(), 1u);
    EXPECT_EQ(ui().drawList()[0].rect.y, kH - 10.f) << "GUI rects are placed from the top of this screen";
    Screen::width = 640;
    Step();
    EXPECT_EQ(ui().screenSize(), Vector2(640.f, kH));
}

INSTANTIATE_TEST_SUITE_P(Ui, UiFrameOrder, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "CanvasFirst" : "CameraFirst"); });

}  // namespace
