/*
 * Compares the game's live state with fixed rules once a frame and puts the first breach into
 * words. Check gathers the results of six checks, each an empty string while its rule holds. Some
 * only read the present frame, while others compare it with what they stored on an earlier one, so
 * they need to run on each frame. SceneLoaded clears what belongs to one visit of a scene; the
 * saved coins and progress are carried across scenes.
 */
#include "bot/HuntInvariants.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/KeyValueStore.h"
#include "platform/physics/Terrain.h"
#include "platform/scene/SceneManager.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace bot {

namespace {

using game::brenk_GamePlay_UI_Handler;
using platform::Time;

// An empty reference counts as down, so a panel that was not set needs no check of its own.
bool Up(const platform::Ref<platform::GameObject>& go) { return go && go->activeInHierarchy(); }

bool InGame() { return platform::SceneManager::GetActiveScene().name == game::Scenes::GamePlay; }

// The coins are left out because Progress holds them to a different rule: they may fall when a
// rifle is bought, these values may not.
std::map<std::string, int> ProgressKeys() {
    auto& store = platform::KeyValueStore::Current();
    std::map<std::string, int> p;
    for (std::string_view k : {game::PrefKeys::Unlocked, game::PrefKeys::Unlocked1})
        p[std::string(k)] = store.GetInt(std::string(k));
    for (int g = game::PrefKeys::kFirstKeyedGun; g <= game::PrefKeys::kLastKeyedGun; ++g)
        p[game::PrefKeys::Gun(g)] = store.GetInt(game::PrefKeys::Gun(g));
    return p;
}

// One NaN or infinity in any component is enough to fail.
bool Finite(platform::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(platform::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// first_, coins_ and progress_ are kept on purpose: a save that shrinks during a scene change is
// still compared with the value before it.
void HuntInvariants::SceneLoaded() {
    raises_ = 0;
    killsAtTarget_ = -1;
    levelStarts_ = true;
    loadingSince_ = -1.0;
}

std::string HuntInvariants::Check(platform::Engine& engine) {
    // The braces build all six strings before the loop looks at the first, so the checks that
    // store state are updated even on a frame where an earlier one fails. The order only decides
    // which breach is reported.
    for (std::string broken : {Log(), Loading(), TimeScale(), Counters(), Progress(), World(engine)})
        if (!broken.empty()) return broken;
    return {};
}

// Keeps the first error line when a frame logged several, since later ones often follow from it.
std::string HuntInvariants::Log() {
    std::string broken;
    for (const auto& l : log_.lines())
        if (l.level >= 4 && broken.empty()) broken = "an error line in the log: " + l.text;
    // Emptied on each check, so a line is reported once, on the frame that logged it, and the
    // capture does not grow.
    log_.Clear();
    return broken;
}

std::string HuntInvariants::Loading() {
    auto* ui = brenk_GamePlay_UI_Handler::instance.get();
    if (!InGame() || !ui || !Up(ui->loadingPanel)) {
        // Forgetting the start whenever the bar is away gives each restart the full allowance.
        loadingSince_ = -1.0;
        return {};
    }
    // The player chose to leave: nothing of the old level may end it again behind the bar.
    for (auto [name, panel] : {std::pair{"failed", &ui->failedPanel}, std::pair{"paused", &ui->pausedPanel},
                               std::pair{"success", &ui->successPanel},
                               std::pair{"mission complete", &ui->MissionCompletePanel}})
        if (Up(*panel)) return fmt::format("the {} panel is up behind a restart's loading bar", name);
    // Real time, because game time slows or stops with the time scale, and a stuck scale is one
    // way for the bar to hang.
    const double now = Time::realtimeSinceStartup;
    if (loadingSince_ < 0.0) loadingSince_ = now;
    if (now - loadingSince_ > kLoadingSeconds)
        return fmt::format("a restart's loading bar has not finished in {:.0f} s (time scale {})", kLoadingSeconds,
                           Time::timeScale);
    return {};
}

// The panel tests form a chain: each panel that is up decides the result and returns, so a later
// one counts only while those before it are down.
std::string HuntInvariants::TimeScale() const {
    const float s = Time::timeScale;
    // NaN compares false with both bounds, so it needs the separate isfinite test.
    if (!std::isfinite(s) || s < 0.f || s > 1.f) return fmt::format("the time scale is {}", s);
    // The physics step goes with the speed: a 60th of a second's frame never runs hundreds of steps.
    if (Time::fixedDeltaTime * kMaxPhysicsStepsAFrame * 60.f < s)
        return fmt::format("the physics step is {} s at time scale {}: a frame would run {:.0f} steps",
                           Time::fixedDeltaTime, s, s / 60.f / Time::fixedDeltaTime);
    auto* ui = brenk_GamePlay_UI_Handler::instance.get();
    if (!InGame() || !ui) {
        if (s != 1.f) return fmt::format("the time scale is {} in the menus (\"{}\")", s,
                                         platform::SceneManager::GetActiveScene().name);
        return {};
    }
    // The comparison is exact: a scale merely close to the panel's own is reported.
    auto want = [s](const char* panel, float scale) -> std::string {
        if (s == scale) return {};
        return fmt::format("the {} panel is up but the time scale is {} (the panel holds {})", panel, s, scale);
    };
    // The failed panel wins over the others: a level can fail behind a win's reveal.
    if (Up(ui->failedPanel)) return want("failed", brenk_GamePlay_UI_Handler::kFailedTimeScale);
    if (Up(ui->pausedPanel)) return want("paused", brenk_GamePlay_UI_Handler::kPausedTimeScale);
    if (Up(ui->successPanel)) return want("success", brenk_GamePlay_UI_Handler::kWonTimeScale);
    if (Up(ui->MissionCompletePanel)) return want("mission complete", brenk_GamePlay_UI_Handler::kWonTimeScale);
    if (Up(ui->loadingPanel)) return want("loading", 1.f);
    // Two scales are accepted here, running and frozen, but nothing in between.
    if (Up(ui->ObjectivePanel)) {
        if (s == 1.f || s == game::Timer::kFrozenTimeScale) return {};
        return fmt::format("the objective panel is up but the time scale is {}", s);
    }
    // In play: 1, or a shot's slow motion; never stopped.
    if (game::GlobalScripts::GameStarted && !ui->PanelShown() && s <= 0.f)
        return "the level is in play but the world stands still";
    return {};
}

std::string HuntInvariants::Counters() {
    auto* ui = brenk_GamePlay_UI_Handler::instance.get();
    // Returning here leaves levelStarts_ set, so the test for a zero counter waits for the first
    // frame on which the level's handler exists.
    if (!InGame() || !ui) return {};
    const int target = ui->KillTarget();
    const int killed = game::DamageManager::KilledAnimal;
    // Nothing of the level left behind counts in the next one.
    if (std::exchange(levelStarts_, false) && killed != 0)
        return fmt::format("the level starts with the kill counter at {}", killed);
    if (target < 0) return {};
    // Stores the count reached, not the target. With a target of 3 and two animals killed in one
    // frame at 2, it stores 4; a later 5 is a breach, the 4 is not.
    if (killed >= target && killsAtTarget_ < 0) killsAtTarget_ = killed;
    if (killsAtTarget_ >= 0 && killed > killsAtTarget_)
        return fmt::format("the kill counter is {} of {} after the target was reached at {}", killed, target,
                           killsAtTarget_);
    return {};
}

std::string HuntInvariants::Progress() {
    auto& store = platform::KeyValueStore::Current();
    const int coins = store.GetInt(std::string(game::PrefKeys::Coins));
    auto now = ProgressKeys();
    std::string broken;
    if (!first_) {
        // A purchase shows as a "Gun" value that rose since the last check, so the coins must fall
        // in the same frame as the rifle is saved.
        bool bought = false;
        for (const auto& [key, value] : now)
            if (key.rfind("Gun", 0) == 0 && value > progress_[key]) bought = true;
        if (coins < coins_ && !bought) broken = fmt::format("the coins went down from {} to {} without a purchase", coins_, coins);
        for (const auto& [key, value] : now) {
            const int before = progress_[key];
            if (value < before && broken.empty())
                broken = fmt::format("the saved \"{}\" went down from {} to {}", key, before, value);
            // The order of the conditions matters: ++raises_ runs only for a progress key that
            // rose, and before broken.empty(), so a raise is counted even when another breach was
            // found. Unlocked going from 3 to 4 makes it 1 and passes; Unlocked1 rising in the
            // same visit makes it 2.
            if ((key == game::PrefKeys::Unlocked || key == game::PrefKeys::Unlocked1) && value > before && ++raises_ > 1 &&
                broken.empty())
                broken = fmt::format("the level's end raised the progress a second time (\"{}\" now {})", key, value);
        }
    }
    // The new values become the baseline even after a breach, so the same drop is not reported
    // again.
    first_ = false;
    coins_ = coins;
    progress_ = std::move(now);
    return broken;
}

std::string HuntInvariants::World(platform::Engine& engine) const {
    for (const auto& go : engine.objects()) {
        if (!go || go->isTemplate()) continue;
        const platform::Transform* t = go->transform();
        if (!Finite(t->position()) || !Finite(t->rotation()))
            return fmt::format("the object \"{}\" has a non-finite pose (time scale {}, fixed step {})", go->name(),
                               Time::timeScale, Time::fixedDeltaTime);
    }
    const platform::Terrain* land = platform::Terrain::activeTerrain;
    if (!InGame() || !land || !land->data()) return {};
    // The land runs from this corner toward positive x and z. With a corner at -500 and a size of
    // 1000, x may lie from -502 to 502.
    const platform::Vector3 corner = land->transform()->position();
    const float sx = land->data()->sizeX(), sz = land->data()->sizeZ();
    for (platform::GameObject* a : platform::GameObject::FindGameObjectsWithTag("Enemy")) {
        const platform::Vector3 p = a->transform()->position();
        if (p.x < corner.x - kGroundSlack || p.z < corner.z - kGroundSlack || p.x > corner.x + sx + kGroundSlack ||
            p.z > corner.z + sz + kGroundSlack)
            return fmt::format("the animal \"{}\" is outside the land at ({:.1f}, {:.1f}, {:.1f})", a->name(), p.x, p.y, p.z);
        const float ground = land->SampleHeight(p);
        // Only the lower side is tested; an animal above the ground passes.
        if (p.y < ground - kGroundSlack)
            return fmt::format("the animal \"{}\" is {:.1f} m below the ground at ({:.1f}, {:.1f}, {:.1f})", a->name(),
                               ground - p.y, p.x, p.y, p.z);
    }
    return {};
}

}  // namespace bot
