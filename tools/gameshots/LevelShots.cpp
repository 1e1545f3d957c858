/*
 * Plays level 0 of the gameplay scene in a new session for each situation and saves pictures of
 * the rifles, the opening, the win and the time-out. `Level` resets the game's static state, loads
 * the scene and hands a frame stepper and a picture writer to a callback, whose return value
 * becomes the result. The callbacks drive the HUD and game state directly, check that the expected
 * situation came about, and only then write its picture. For the rifles, the pixels are kept
 * beyond their sessions so that the two can be compared and joined.
 */
#include "LevelShots.h"
#include "Fail.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/Timer.h"
#include "level/brenk_Game_Controller.h"
#include "menus/Guns_Selection.h"
#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GpuContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "shotkit/Shots.h"
#include "state/GlobalScripts.h"
#include "weapon/GunHanddle.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// One forest level 0 from its opening; `play` drives it and writes its pictures.
int Level(GpuContext& context, Renderer& renderer, const fs::path& dataDir,
          const std::function<int(const std::function<void(int)>&, const std::function<bool(const fs::path&)>&)>& play) {
    game::brenk_Game_Controller::Forest = true;
    game::GlobalScripts::CurrLevelIndex = 0;
    // Statics outlive a session, so the kills of the win run would otherwise still count when the
    // time-out run starts.
    game::DamageManager::KilledAnimal = 0;
    SessionOptions o;
    o.scene = "brenk_GamePlay";
    o.dataDir = dataDir;
    AppSession session(o);
    // Testing the HUD here lets the callbacks use its instance without a null check of their own.
    if (!session.sceneLoaded() || !game::brenk_GamePlay_UI_Handler::instance)
        return fail("the scene brenk_GamePlay did not load with its HUD");
    shotkit::Shots shots("gameshots", session.engine(), context, renderer);
    // Both lambdas refer to locals of this function, so `play` must not keep them after it
    // returns.
    return play([&](int n) { shots.Frames(n); }, [&](const fs::path& file) { return shots.Write(file); });
}

// Mean difference per channel over the lower right quarter, where the rifle sits.
double RifleCornerDifference(const ImageRgba8& a, const ImageRgba8& b) {
    // Alpha is left out, so the result lies between 0 and 255 per colour channel. Both pictures
    // are read at the same coordinates, so `b` must be at least as large as `a`; an empty picture
    // gives 0.
    double sum = 0.0;
    long n = 0;
    for (int y = a.height / 2; y < a.height; ++y)
        for (int x = a.width / 2; x < a.width; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
            n += 3;
        }
    return n ? sum / double(n) : 0.0;
}

// The two pictures side by side, each at half size.
ImageRgba8 SideBySide(const ImageRgba8& left, const ImageRgba8& right) {
    ImageRgba8 out;
    out.width = left.width;
    out.height = left.height / 2;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const ImageRgba8& src = x < out.width / 2 ? left : right;
            // Every second pixel is taken, without averaging. At a width of 640, x = 100 reads
            // column 200 of the left picture, and x = 420 reads 840 % 640 = 200 of the right one.
            const auto p = src.at((2 * x) % src.width, 2 * y);
            const size_t i = (static_cast<size_t>(y) * out.width + x) * 4;
            for (int c = 0; c < 4; ++c) out.pixels[i + c] = p[c];
        }
    return out;
}

}  // namespace

int WriteRiflePictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    ImageRgba8 shots[2];
    for (int rifle : {0, 1}) {
        // The choice is static and must be made before the level loads; the callback then checks
        // by name that the rig carries that gun.
        game::Guns_Selection::g_no = rifle;
        const int code = Level(context, renderer, dataDir, [&](auto& frames, auto& write) {
            frames(90);
            game::brenk_GamePlay_UI_Handler::instance->OnObjectiveOk();
            frames(90);  // the rifle comes up
            auto* holder = FindObjectOfType<game::GunHanddle>();
            if (!holder || !holder->CurrentGun || holder->CurrentGun->gameObject()->name() != "Gun" + std::to_string(rifle))
                return fail("the rig does not carry rifle " + std::to_string(rifle));
            shots[rifle] = renderer.readPixels(RenderTarget::screen());
            return write(out / ("rifle" + std::to_string(rifle) + ".png")) ? 0 : 1;
        });
        if (code != 0) return code;
    }
    // Puts the selection back so that a level played later in this process starts with rifle 0.
    game::Guns_Selection::g_no = 0;
    const double difference = RifleCornerDifference(shots[0], shots[1]);
    spdlog::info("gameshots: rifle 1 differs from rifle 0 by {:.1f} per channel in the rifle's corner", difference);
    // Identical pictures give 0, so a mean below 2 is taken as the same rifle shown twice. The
    // single pictures are already written by then; only the joined one is skipped.
    if (difference < 2.0) return fail("rifle 1 looks like rifle 0 in the level");
    std::string error;
    if (!writePng((out / "rifles.png").string(), SideBySide(shots[0], shots[1]), error)) return fail(error);
    spdlog::info("gameshots: wrote {}", (out / "rifles.png").string());
    return 0;
}

int WriteLevelPictures(GpuContext& context, Renderer& renderer, const fs::path& out, const fs::path& dataDir) {
    // The opening and the win.
    int code = Level(context, renderer, dataDir, [&](auto& frames, auto& write) {
        // The objective has not been confirmed yet, so its panel belongs in this picture.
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
        // No frame runs between the last kill and this test, so the win has to be handled within
        // ApplyDamage. The loop deals no more damage once the kill target is reached, which leaves
        // surplus animals alive.
        if (!hud.GoodJobPanel || !hud.GoodJobPanel->activeSelf()) return fail("the level was not won");
        frames(150);
        return write(out / "goodjob.png") ? 0 : 1;
    });
    if (code != 0) return code;
    // The time-out.
    return Level(context, renderer, dataDir, [&](auto& frames, auto& write) {
        frames(90);
        game::brenk_GamePlay_UI_Handler::instance->OnObjectiveOk();
        // Leaves half a second on the clock; the 60 frames after it must cover that time, or the
        // check below reports that the level did not fail.
        game::Timer::timemanager->time = 0.5f;
        frames(60);
        auto& hud = *game::brenk_GamePlay_UI_Handler::instance;
        if (!hud.failedPanel || !hud.failedPanel->activeSelf()) return fail("the level did not fail");
        return write(out / "failed.png") ? 0 : 1;
    });
}
