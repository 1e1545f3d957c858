// Writes offscreen pictures of the screens a new player meets first, reached by clicking through
// the UI as a player does: menushots OUTDIR [CONTENT_ROOT...]
//   main_menu.png     the main menu over the landscape
//   settings.png      the settings panel: quality slider and sound switch
//   environment.png   the environment chooser, snow still padlocked
//   snow_locked.png   the message that refuses snow
//   exit.png          the exit dialog
//   forest_list.png   the forest list: three levels reached, the rest padlocked, level 2 chosen
//   focus.png         the same list with the keyboard focus on the start button
//   loading.png       the loading panel half way
//   shop.png          the gun shop on a locked rifle
//   shop_closeup.png  the gun shop's close-up of that rifle's scope
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/UrlOpener.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "state/Keys.h"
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.Frame(kDt);
            context_.present();
        }
    }
    // An object by its path from a scene root, shown or not.
    static GameObject* Get(const std::string& path) {
        const auto slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    // A press and release at the control's centre, as a finger or the mouse makes it.
    bool Click(const std::string& path) {
        GameObject* go = Get(path);
        auto* r = go && go->activeInHierarchy() ? go->GetComponent<UiRect>() : nullptr;
        if (!r) {
            spdlog::error("menushots: {} is not on screen", path);
            ok_ = false;
            return false;
        }
        UiSystem::Get(engine_).Layout();
        const Rect b = r->screenRect();
        const Vector2 at{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
        UiEventSystem::PointerDown(UiEventSystem::kMouse, at);
        UiEventSystem::PointerUp(UiEventSystem::kMouse, at);
        Frames(2);
        return true;
    }
    void Key(KeyCode key) {
        InputSystem::SetKey(key, true);
        Frames(1);
        InputSystem::SetKey(key, false);
        Frames(1);
    }
    void Write(const std::string& name) {
        std::string error;
        const ImageRgba8 image = renderer_.readPixels(RenderTarget::screen());
        if (!writePng((out_ / name).string(), image, error)) {
            spdlog::error("menushots: {}", error);
            ok_ = false;
            return;
        }
        spdlog::info("menushots: wrote {}", (out_ / name).string());
    }
    bool ok() const { return ok_; }

private:
    Engine& engine_;
    GpuContext& context_;
    Renderer& renderer_;
    fs::path out_;
    bool ok_ = true;
};

void Run(Shots& s) {
    auto& store = KeyValueStore::Current();
    const std::string MC = "MainMenuCanvas";
    s.Frames(30);
    s.Write("main_menu.png");

    s.Click(MC + "/MainMenuPanel/SettingsButton");
    s.Frames(45);
    s.Write("settings.png");
    s.Click(MC + "/SettingsPanel/Box/SettingsClose");

    s.Key(KeyCode::Escape);
    s.Frames(5);
    s.Write("exit.png");
    s.Click(MC + "/ExitPanel/Dialog/No");

    s.Click(MC + "/MainMenuPanel/PlayButton");
    s.Frames(45);
    s.Click(MC + "/LevelSelection/ModePanel/HuntingCard");
    s.Frames(5);
    s.Write("environment.png");
    s.Click(MC + "/LevelSelection/EnvPanel/SnowCard");
    s.Frames(5);
    s.Write("snow_locked.png");
    s.Click(MC + "/LevelSelection/EnvPanel/ShowMsg/Dialog/MsgOk");

    store.SetInt(game::PrefKeys::Unlocked, 2);
    s.Click(MC + "/LevelSelection/EnvPanel/ForestCard");
    s.Frames(20);
    s.Click("LevelCanvas/ForestList/View/Content/Level2");
    s.Frames(30);
    s.Write("forest_list.png");
    s.Key(KeyCode::DownArrow);
    for (int i = 0; i < 7; ++i) s.Key(KeyCode::RightArrow);
    s.Key(KeyCode::DownArrow);
    s.Key(KeyCode::DownArrow);
    s.Frames(5);
    s.Write("focus.png");

    s.Click("LevelCanvas/ForestList/Start");
    s.Frames(250);
    s.Write("loading.png");
    for (int i = 0; i < 2000 && SceneManager::GetActiveScene().name != "brenk_GamePlay"; ++i) s.Frames(1);

    // Home from the level, then into the shop.
    store.SetInt(game::PrefKeys::Coins, 12500);
    SceneManager::LoadScene("brenk_Main_menu");
    s.Frames(2);
    s.Click(MC + "/MainMenuPanel/ShopButton");
    s.Click("ShopCanvas/Bottom/Next");
    s.Frames(40);
    s.Write("shop.png");
    s.Click("ShopCanvas/Parts/ScopeView");
    s.Frames(200);
    s.Write("shop_closeup.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: menushots OUTDIR [CONTENT_ROOT...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::vector<fs::path> roots;
    for (int i = 2; i < argc; ++i) roots.emplace_back(argv[i]);
    if (roots.empty()) roots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    std::error_code ec;
    // A fresh data folder of its own: a first start, and the player's progress stays untouched.
    const fs::path data = out / "saved-progress";
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "menushots: cannot create %s: %s\n", data.c_str(), ec.message().c_str());
        return 1;
    }

    game::RegisterGameTypes();

    std::string error;
    auto context = GpuContext::createOffscreen(kWidth, kHeight, error);
    auto renderer = context ? Renderer::create(*context, error) : nullptr;
    if (!renderer) {
        spdlog::error("menushots: {}", error);
        return 1;
    }
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    Screen::width = kWidth;
    Screen::height = kHeight;
    Screen::fullScreen = false;

    bool ok = false;
    RenderSystem::AttachGpu(renderer.get());
    {
        SessionOptions o;
        o.scene = "brenk_Main_menu";
        o.contentRoots = roots;
        o.dataDir = data;
        AppSession session(o);
        if (!session.sceneLoaded()) {
            spdlog::error("menushots: the scene brenk_Main_menu did not load");
        } else {
            InputSystem::Attach(session.engine());
            InputSystem::SetScreenSize(kWidth, kHeight);
            Shots shots(session.engine(), *context, *renderer, out);
            Run(shots);
            ok = shots.ok();
        }
    }
    RenderSystem::AttachGpu(nullptr);
    renderer.reset();
    context.reset();
    fs::remove_all(data, ec);
    std::printf("menushots: %s in %s\n", ok ? "the menu pictures" : "failed", out.c_str());
    return ok ? 0 : 1;
}
