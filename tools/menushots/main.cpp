// Writes offscreen pictures of the screens a new player meets first, reached by clicking through
// the UI as a player does: menushots OUTDIR [CONTENT_ROOT...]
//   main_menu.png     the main menu over the landscape
//   settings.png      the settings panel: quality slider and sound switch
//   environment.png   the environment chooser, snow still padlocked
//   snow_locked.png   the message that refuses snow
//   exit.png          the exit dialog
//   forest_list.png   the forest list: three levels reached, the rest padlocked, level 2 chosen
//   forest_missions.png the same list wheeled down to the mission levels' tiles
//   focus.png         the same list with the keyboard focus on a tile of the third row
//   loading.png       the loading panel half way
//   shop.png          the gun shop on a locked rifle
//   shop_shine.png    the same, the shine band half-way across the buy button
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
#include "platform/ui/Image.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiRect.h"
#include "shotkit/ShotRun.h"
#include "shotkit/Shots.h"
#include "state/Keys.h"

using namespace platform;

namespace {

// The menus clicked through as a player does; a control that is not on screen fails the run.
class Shots : public shotkit::Shots {
public:
    using shotkit::Shots::Shots;

    bool Click(const std::string& path) {
        GameObject* go = ObjectAt(path);
        if (!go || !go->activeInHierarchy() || !shotkit::Shots::Click(go)) {
            spdlog::error("menushots: {} is not on screen", path);
            Failed();
            return false;
        }
        Frames(2);
        return true;
    }
    // Mouse wheel notches over the control at `path` (negative shows what is below).
    void Wheel(const std::string& path, float notches) {
        GameObject* go = ObjectAt(path);
        auto* rect = go ? go->GetComponent<UiRect>() : nullptr;
        if (!rect) {
            spdlog::error("menushots: {} is not on screen", path);
            Failed();
            return;
        }
        const Rect b = rect->screenRect();
        InputSystem::SetMousePosition({b.x + b.width * 0.5f, b.y + b.height * 0.5f});
        Frames(1);
        InputSystem::ScrollWheel(notches);
        Frames(2);
    }
    void Key(KeyCode key) {
        InputSystem::SetKey(key, true);
        Frames(1);
        InputSystem::SetKey(key, false);
        Frames(1);
    }
};

void Run(Shots& s) {
    auto& store = KeyValueStore::Current();
    const std::string MC = "MainMenuCanvas";
    s.Frames(30);
    s.Write("main_menu.png");

    s.Click(MC + "/MainMenuPanel/SettingsButton");
    s.Frames(45);
    s.Write("settings.png");
    s.Click(MC + "/SettingsPanel/Box/ControlsButton");
    s.Frames(45);
    s.Write("controls.png");
    s.Click(MC + "/ControlsPanel/Box/ControlsClose");
    s.Frames(5);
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
    s.Wheel("LevelCanvas/ForestList/View", -30.f);
    s.Frames(5);
    s.Write("forest_missions.png");
    s.Wheel("LevelCanvas/ForestList/View", 30.f);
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
    // The buy button's shine band half-way across it.
    if (auto* buy = platform::GameObject::Find("ShopCanvas/Bottom/Buy"))
        if (auto* image = buy->GetComponent<platform::Image>())
            s.FramesUntil([image] { return image->shine.y > 0.f && image->shine.x >= 0.45f; }, 200);
    s.Write("shop_shine.png");
    s.Click("ShopCanvas/Parts/ScopeView");
    s.Frames(200);
    s.Write("shop_closeup.png");
}

}  // namespace

int main(int argc, char** argv) {
    shotkit::ShotRun run("menushots", argc, argv);
    if (run.exitCode() != 0) return run.exitCode();
    game::RegisterGameTypes();

    bool ok = false;
    {
        AppSession session(run.Session("brenk_Main_menu"));
        if (!session.sceneLoaded()) {
            spdlog::error("menushots: the scene brenk_Main_menu did not load");
        } else {
            InputSystem::Attach(session.engine());
            InputSystem::SetScreenSize(run.width(), run.height());
            Shots shots(run.tool(), session.engine(), run.context(), run.renderer(), run.out());
            Run(shots);
            ok = shots.ok();
        }
    }
    std::printf("menushots: %s in %s\n", ok ? "the menu pictures" : "failed", run.out().c_str());
    return ok ? 0 : 1;
}
