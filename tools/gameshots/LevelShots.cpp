#include "LevelShots.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <string>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/Timer.h"
#include "level/brenk_Game_Controller.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Renderer.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

int fail(const std::string& why) {
    spdlog::error("gameshots: {}", why);
    return 1;
}

// One forest level 0 from its opening; `play` drives it and writes its pictures.
int Level(GpuContext& context, Renderer& renderer, const fs::path& dataDir,
          const std::function<int(const std::function<void(int)>&, const std::function<bool(const fs::path&)>&)>& play) {
    game::brenk_Game_Controller::Forest = true;
    game::GlobalScripts::CurrLevelIndex = 0;
    game::DamageManager::KilledAnimal = 0;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    if (!session.sceneLoaded() || !game::brenk_GamePlay_UI_Handler::instance)
        return fail("the scene brenk_GamePlay did not load with its HUD");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer);
    return play([&](int n) { shots.Frames(n); }, [&](const fs::path& file) { return shots.Write(file); });
}

}  // namespace

int WriteLevelPictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    // The opening and the win.
    int code = Level(context, renderer, dataDir, [&](auto& frames, auto& write) {
        frames(90);
        if (!write(out / "objective.png")) return 1;
        auto& hud = *game::brenk_GamePlay_UI_Handler::instance;
        hud.OnObjectiveOk();
        frames(30);
        // The level's animals fall one after another, as body shots would leave them.
        for (auto* animal : GameObject::FindGameObjectsWithTag("Enemy"))
            if (auto* health = animal->GetComponent<game::DamageManager>();
                health && !health->isDead && game::DamageManager::KilledAnimal < hud.KillTarget())
                health->ApplyDamage(health->hp, Vector3(0.f), 60.f, 0);
        if (!hud.GoodJobPanel || !hud.GoodJobPanel->activeSelf()) return fail("the level was not won");
        frames(150);
        return write(out / "goodjob.png") ? 0 : 1;
    });
    if (code != 0) return code;
    // The time-out.
    return Level(context, renderer, dataDir, [&](auto& frames, auto& write) {
        frames(90);
        game::brenk_GamePlay_UI_Handler::instance->OnObjectiveOk();
        game::Timer::timemanager->time = 0.5f;
        frames(60);
        auto& hud = *game::brenk_GamePlay_UI_Handler::instance;
        if (!hud.failedPanel || !hud.failedPanel->activeSelf()) return fail("the level did not fail");
        return write(out / "failed.png") ? 0 : 1;
    });
}
