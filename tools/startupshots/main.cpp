// Writes offscreen pictures of the start-up chain as a player sees it, from a fresh saved
// progress of its own: startupshots OUTDIR [CONTENT_ROOT...]
//   consent.png         the first start's unticked consent panel
//   consent_ticked.png  the same after the tick box was pressed
//   splash.png          a later start's splash
//   loader.png          the start-up loader with its percentage
//   main_menu.png       the main menu with the rewarded-video button and the cross-promotion icon
//   rewarded_video.png  the rewarded-video panel over the main menu, pressed through its button
//   privacy.png         the menu's privacy panel with the outbound links and the consent switch
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameTypes.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "weapon/WeaponTypes.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

class Shots {
public:
    Shots(Engine& engine, GpuContext& context, Renderer& renderer, fs::path out)
        : engine_(engine), context_(context), renderer_(renderer), out_(std::move(out)) {}

    // Frames until `done` holds, with a moment per frame for file and scene-load threads.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Write(const std::string& name) {
        std::string error;
        if (!writePng((out_ / name).string(), renderer_.readPixels(RenderTarget::screen()), error)) {
            spdlog::error("startupshots: {}", error);
            return false;
        }
        written_.push_back(name);
        return true;
    }
    // A press and release at the centre of a UI object, as the pointer delivers it.
    bool Click(GameObject* go) {
        auto* rect = go ? go->GetComponent<UiRect>() : nullptr;
        if (!rect) return false;
        UiSystem::Get(engine_).Layout();
        auto s = rect->screenRect();
        Vector2 c{s.x + s.width / 2, s.y + s.height / 2};
        UiEventSystem::PointerDown(UiEventSystem::kMouse, c);
        UiEventSystem::PointerUp(UiEventSystem::kMouse, c);
        return true;
    }
    const std::vector<std::string>& written() const { return written_; }

private:
    void Frame() {
        engine_.Frame(kDt);
        context_.present();
    }
    Engine& engine_;
    GpuContext& context_;
    Renderer& renderer_;
    fs::path out_;
    std::vector<std::string> written_;
};

// An object below an active root, inactive ones included.
GameObject* At(const std::string& root, const std::string& path) {
    auto* r = GameObject::Find(root);
    auto* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool HasPicture(const std::string& root, const std::string& path) {
    auto* go = At(root, path);
    auto* img = go ? go->GetComponent<Image>() : nullptr;
    return img && img->sprite && go->activeInHierarchy();
}

std::string Scene() { return SceneManager::GetActiveScene().name; }

bool Run(Shots& shots) {
    // First start: no consent recorded.
    if (!shots.FramesUntil([] { return HasPicture("ConsentCanvas", "ConsentUntick"); }, 120)) return false;
    shots.Frames(2);
    if (!shots.Write("consent.png")) return false;
    shots.Click(At("ConsentCanvas", "ConsentUntick/TickButton"));
    shots.Frames(2);
    if (!shots.Write("consent_ticked.png")) return false;

    // A later start.
    KeyValueStore::Current().SetInt("ConsentAd", 1);
    SceneManager::LoadScene("brenk_Consent");
    shots.Frames(1);
    if (!shots.FramesUntil([] { return HasPicture("ConsentCanvas", "UserSplash"); }, 120)) return false;
    shots.Frames(2);
    if (!shots.Write("splash.png")) return false;

    // The loader, one second in; then on to the main menu.
    SceneManager::LoadScene("brenk_Loader");
    shots.Frames(60);
    if (!shots.Write("loader.png")) return false;
    if (!shots.FramesUntil([] { return Scene() == "brenk_Main_menu"; }, 600)) return false;
    shots.Frames(30);
    if (!shots.Write("main_menu.png")) return false;

    if (!shots.Click(GameObject::Find("RewardedVideoButton"))) {
        spdlog::error("startupshots: the main menu has no rewarded-video button");
        return false;
    }
    shots.Frames(40);
    if (!GameObject::Find("AdVideoPanel")) {
        spdlog::error("startupshots: the rewarded video did not start");
        return false;
    }
    if (!shots.Write("rewarded_video.png")) return false;
    shots.Frames(300);  // the clip plays to its end

    if (!shots.Click(GameObject::Find("PrivacyButton"))) {
        spdlog::error("startupshots: the main menu has no privacy button");
        return false;
    }
    shots.Frames(30);
    return shots.Write("privacy.png");
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "startupshots: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startupshots OUTDIR [CONTENT_ROOT...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::vector<fs::path> roots;
    for (int i = 2; i < argc; ++i) roots.emplace_back(argv[i]);
    if (roots.empty()) roots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    std::error_code ec;
    // A fresh saved progress of its own, so the first start asks for consent.
    const fs::path data = out / "saved-progress";
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    if (ec) return Fail("cannot create " + data.string() + ": " + ec.message());

    // The main menu's backdrop holds scenery of the levels, so every game folder registers.
    game::RegisterGameTypes();
    std::string error;
    auto context = GpuContext::createOffscreen(kWidth, kHeight, error);
    if (!context) return Fail(error);
    auto renderer = Renderer::create(*context, error);
    if (!renderer) return Fail(error);
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    Reachability::SetOverride(NetworkReachability::ViaLocalAreaNetwork);  // the local ad network needs "online"
    Screen::width = kWidth;
    Screen::height = kHeight;
    Screen::fullScreen = false;

    bool ok = false;
    std::vector<std::string> written;
    RenderSystem::AttachGpu(renderer.get());
    {
        SessionOptions o;
        o.scene = "brenk_Consent";
        o.contentRoots = roots;
        o.dataDir = data;
        AppSession session(o);
        if (session.sceneLoaded()) {
            Shots shots(session.engine(), *context, *renderer, out);
            ok = Run(shots);
            written = shots.written();
        }
    }
    RenderSystem::AttachGpu(nullptr);
    renderer.reset();
    context.reset();
    fs::remove_all(data, ec);
    std::string names;
    for (const auto& n : written) names += " " + n;
    std::printf("startupshots: %s%s in %s\n", ok ? "wrote" : "failed after", names.c_str(), out.c_str());
    return ok ? 0 : 1;
}
