#include "bot/AttractMode.h"

#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bot/AutoPlayer.h"
#include "damage/DamageManager.h"
#include "level/brenk_Game_Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"
#include "state/Scenes.h"

namespace bot {

namespace {
// Levels the bot wins briskly, hunting and missions of both environments, one a demo in turn.
constexpr std::array<AutoPlayPair, 6> kDemoLevels{
    {{true, 0}, {false, 2}, {true, 7}, {false, 13}, {true, 17}, {false, 22}}};
// A demo whose level ended but that never found its way back is taken back after this.
constexpr double kWayBackSeconds = 10.0;

bool OnMainMenu() { return platform::SceneManager::GetActiveScene().name == game::Scenes::MainMenu; }
}  // namespace

AttractMode::AttractMode(double idleSeconds, std::FILE* out) : idleSeconds_(idleSeconds), out_(out) {}

// A demo still running when the program ends only closes the player's store, whose writes are
// all on disk already.
AttractMode::~AttractMode() = default;

void AttractMode::Attach(platform::Engine& engine) {
    engine_ = &engine;
    quietSince_ = platform::Time::realtimeSinceStartup;
    presses_ = platform::InputSystem::platformPresses();
    motions_ = platform::InputSystem::platformMotions();
    engine.hooks.input.push_back([this] { Tick(); });
    engine.hooks.sceneCleared.push_back([this] {
        if (restoreDue_) Restore();
        if (running()) menuFresh_ = true;
    });
}

void AttractMode::Tick() {
    if (!engine_) return;
    const double now = platform::Time::realtimeSinceStartup;
    const uint64_t presses = platform::InputSystem::platformPresses();
    const uint64_t motions = platform::InputSystem::platformMotions();
    const bool pressed = presses != presses_, touched = pressed || motions != motions_;
    presses_ = presses;
    motions_ = motions;
    if (running()) {
        if (pressed) return End(true);
        if (!menuFresh_) return;
        player_->Tick();
        if (!player_->done()) return;
        if (endedAt_ < 0) endedAt_ = now;
        // Played through: the bot's own "home" brought the main menu back.
        if ((OnMainMenu() && player_->idle()) || now - endedAt_ > kWayBackSeconds) End(false);
        return;
    }
    if (touched || !OnMainMenu() || restoreDue_) quietSince_ = now;
    if (idleSeconds_ > 0 && now - quietSince_ >= idleSeconds_) Begin();
}

void AttractMode::Begin() {
    // Held before the store changes: a service made on first use must find the player's folder.
    platform::AnalyticsService::Current().Hold(true);
    auto copy = platform::KeyValueStore::OpenInMemory();
    platform::KeyValueStore::Current().ForEach([&](const std::string& key, const std::int32_t* i, const std::string* s) {
        if (i) copy->SetInt(key, *i);
        if (s) copy->SetString(key, *s);
    });
    // The demo shows any level, whatever the player has reached.
    copy->SetInt(game::PrefKeys::Unlocked, game::Levels::kLastMission);
    copy->SetInt(game::PrefKeys::Unlocked1, game::Levels::kLastMission);
    saved_ = platform::KeyValueStore::SetCurrent(std::move(copy));
    savedLevel_ = game::GlobalScripts::CurrLevelIndex;
    savedForest_ = game::brenk_Game_Controller::Forest;

    const AutoPlayPair pair = kDemoLevels[static_cast<size_t>(demos_) % kDemoLevels.size()];
    ++demos_;
    fmt::print(out_, "attract: the demo plays {} level {}\n", pair.forest ? "forest" : "snow", pair.level);
    std::fflush(out_);
    player_ = std::make_unique<AutoPlayer>(std::vector<AutoPlayPair>{pair}, out_);
    player_->LeaveAtEnd();
    player_->Start(*engine_);
    endedAt_ = -1;
    // From a fresh menu: whatever panel the player left open would stand in the bot's way.
    menuFresh_ = false;
    platform::SceneManager::LoadScene(std::string(game::Scenes::MainMenu));
}

void AttractMode::End(bool byPlayer) {
    player_->Release();
    player_.reset();
    // The press that ended the demo is the player's way back, not a click on what the demo showed.
    if (byPlayer) platform::InputSystem::ClearState();
    fmt::print(out_, "attract: the demo ends ({})\n", byPlayer ? "the player is back" : "played through");
    std::fflush(out_);
    restoreDue_ = true;
    quietSince_ = platform::Time::realtimeSinceStartup;
    platform::SceneManager::LoadScene(std::string(game::Scenes::MainMenu));
}

void AttractMode::Restore() {
    restoreDue_ = false;
    if (saved_) platform::KeyValueStore::SetCurrent(std::move(saved_));
    platform::AnalyticsService::Current().Hold(false);
    game::GlobalScripts::CurrLevelIndex = savedLevel_;
    game::brenk_Game_Controller::Forest = savedForest_;
    game::GlobalScripts::GameStarted = false;
    game::GlobalScripts::timeOver = false;
    game::DamageManager::KilledAnimal = 0;
    platform::WorldSpeed::Reset(1.f);
}

}  // namespace bot
