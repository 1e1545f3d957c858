/*
 * Plays the game with random input and ends the run at the first broken invariant, or with a
 * summary once the time is up. Attach hooks it into the engine: Tick picks input at the start of a
 * frame, AfterFrame judges the result at its end. Tick moves between three modes: wandering
 * through menus and levels, lending the hands to the hunter, and walking home to the main menu
 * within a time limit. Actions are queued on the hands, and a new one is chosen only when they are
 * free.
 */
#include "bot/MonkeyPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "state/GlobalScripts.h"
#include "state/Scenes.h"

namespace bot {

namespace {

using platform::KeyCode;
using platform::Time;
using platform::Vector2;

const std::string kExitPanel = "MainMenuCanvas/ExitPanel";
const std::string kPlay = "MainMenuCanvas/MainMenuPanel/PlayButton";

// The keys a player of this game reaches for, menus and level alike.
constexpr std::array kKeys{KeyCode::W,         KeyCode::A,         KeyCode::S,        KeyCode::D,         KeyCode::Space,
                           KeyCode::LeftShift, KeyCode::R,         KeyCode::Q,        KeyCode::Z,         KeyCode::X,
                           KeyCode::C,         KeyCode::V,         KeyCode::Escape,   KeyCode::Return,    KeyCode::UpArrow,
                           KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Tab,     KeyCode::F3,
                           KeyCode::Mouse1,    KeyCode::P,         KeyCode::T};

// How strongly a control leads back toward the main menu (0: not at all).
int HomeScore(const std::string& name) {
    // The first part found wins, so the order matters: "MsgOk" must stand before "Ok" or it would
    // score 5 instead of 8. Matching is by substring and case, so a name holding both "Back" and
    // "Home" scores 10.
    for (auto [part, score] : std::array<std::pair<const char*, int>, 10>{{{"Home", 10},
                                                                          {"Back", 8},
                                                                          {"Close", 8},
                                                                          {"MsgOk", 8},
                                                                          {"No", 8},
                                                                          {"Skip", 6},
                                                                          {"Tick", 5},
                                                                          {"Ok", 5},
                                                                          {"Continue", 4},
                                                                          {"Next", 2}}})
        if (name.find(part) != std::string::npos) return score;
    return 0;
}

// How much a wandering player is drawn to a control: the ones that lead on into a level more
// than the ones that lead back.
double PullOf(const std::string& name) {
    // These are relative weights, not chances. With "PlayButton" (30), "Back" (0.5) and a plain
    // control (1) in reach, the first is picked 30 times in 31.5, about 95 %. The exact names are
    // tested first, since "Start" would also match the list below at 6.
    if (name == "Start" || name == "PlayButton" || name == "OkButton") return 30.0;
    for (const char* on : {"Start", "Play", "Level", "Card", "Hunting", "Ok", "Resume", "Next", "Restart"})
        if (name.find(on) != std::string::npos) return 6.0;
    return HomeScore(name) > 0 ? 0.5 : 1.0;
}

// What the level shows, for a fault's line: the panels up, the clock's state and the world's speed.
std::string LevelState() {
    // Empty outside a level, so the caller can append it without a test.
    auto* ui = game::brenk_GamePlay_UI_Handler::instance.get();
    if (platform::SceneManager::GetActiveScene().name != game::Scenes::GamePlay || !ui) return {};
    std::string up;
    for (auto [name, panel] : {std::pair{"objective", &ui->ObjectivePanel}, std::pair{"paused", &ui->pausedPanel},
                               std::pair{"failed", &ui->failedPanel}, std::pair{"success", &ui->successPanel},
                               std::pair{"good job", &ui->GoodJobPanel}, std::pair{"loading", &ui->loadingPanel},
                               std::pair{"mission complete", &ui->MissionCompletePanel}})
        if (*panel && (*panel)->activeInHierarchy()) up += std::string(up.empty() ? "" : ", ") + name;
    return fmt::format("; panels up: {}; started {}, time over {}, time scale {}", up.empty() ? "none" : up,
                       game::GlobalScripts::GameStarted, game::GlobalScripts::timeOver, Time::timeScale);
}

// The null test on ui must come before PanelShown. A pause, a win or any other panel that
// PanelShown counts takes the level out of play and so ends a hunt.
bool InPlay() {
    auto* ui = game::brenk_GamePlay_UI_Handler::instance.get();
    return platform::SceneManager::GetActiveScene().name == game::Scenes::GamePlay && ui &&
           game::GlobalScripts::GameStarted && !ui->PanelShown();
}

}  // namespace

// The seed is kept beside the generator so the closing line can name it for a repeat run.
MonkeyPlayer::MonkeyPlayer(uint32_t seed, double seconds, std::FILE* out)
    : seed_(seed), seconds_(seconds), out_(out), rng_(seed) {}

// The hooks capture this and are not removed here, so the player must stay at the same address for
// as long as the engine may call them.
void MonkeyPlayer::Attach(platform::Engine& engine) {
    engine_ = &engine;
    modeEnds_ = Time::realtimeSinceStartup + Uniform(20.0, 90.0);
    engine.hooks.input.push_back([this] { Tick(); });
    engine.hooks.endOfFrame.push_back([this] { AfterFrame(); });
    engine.hooks.sceneLoaded.push_back([this] {
        invariants_.SceneLoaded();
        if (platform::SceneManager::GetActiveScene().name == game::Scenes::GamePlay) ++levels_;
    });
}

// stopped_ is set first, so frames that still run after Quit neither play on nor report again.
void MonkeyPlayer::Stop(const std::string& why) {
    stopped_ = true;
    fault_ = fmt::format("monkey: seed {}, frame {}: {}", seed_, Time::frameCount, why);
    fmt::print(out_, "{}\n", fault_);
    std::fflush(out_);
    hands_.Release();
    platform::Application::Quit();
}

void MonkeyPlayer::AfterFrame() {
    if (stopped_) return;
    // Checked before the time limit, so a breach on the very last frame is reported instead of the
    // summary.
    if (std::string broken = invariants_.Check(*engine_); !broken.empty()) return Stop(broken);
    // The counter starts over with a level, so a fall adds nothing: from 3 to 0 adds 0, then from
    // 0 to 1 adds 1.
    kills_ += std::max(0, game::DamageManager::KilledAnimal - lastKilled_);
    lastKilled_ = game::DamageManager::KilledAnimal;
    const double now = Time::realtimeSinceStartup;
    if (mode_ == Mode::Home && now - homeStarted_ > kHomeSeconds)
        return Stop(fmt::format("the main menu was not reached by visible controls within {:.0f} s (still in \"{}\"{})",
                                kHomeSeconds, platform::SceneManager::GetActiveScene().name, LevelState()));
    // Measured on the clock since startup, so the time before Attach counts too.
    if (now >= seconds_) {
        stopped_ = true;
        fmt::print(out_,
                   "monkey: seed {}, {} frames, {:.1f} minutes of play, {} levels entered, {} kills, {} walks home, "
                   "every invariant held\n",
                   seed_, Time::frameCount, now / 60.0, levels_, kills_, homes_);
        std::fflush(out_);
        hands_.Release();
        platform::Application::Quit();
    }
}

bool MonkeyPlayer::ExitAsked() const { return BotHands::Shown(kExitPanel); }

void MonkeyPlayer::Tick() {
    if (!engine_ || stopped_) return;
    hands_.Tick();
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    const double now = Time::realtimeSinceStartup;
    // The 0.004 is drawn on every frame, so a hunt breaks off after 250 frames on average, about
    // four seconds at 60 frames a second.
    if (mode_ == Mode::Hunt) {
        // Now and then the hands break off mid-shot (a pause in the follow shot, a restart while
        // the bullet flies).
        if (now < modeEnds_ && InPlay() && !Chance(0.004)) {
            hunter_.Tick(hands_);
            return;
        }
        // Drops whatever the hunter still held, so no key or button carries over into wandering.
        hands_.Release();
        mode_ = Mode::Wander;
    }
    // Runs in the same frame as the end of a hunt. A hunt that lasted until modeEnds_ therefore
    // leads straight home, while one broken off early wanders on until that time.
    if (mode_ == Mode::Wander && now >= modeEnds_) {
        hands_.Release();
        mode_ = Mode::Home;
        homeStarted_ = now;
    }
    if (hands_.busy()) return;
    if (mode_ == Mode::Home)
        GoHome(scene);
    else
        Wander(scene);
}

// Collects the controls that can be reached now and picks one at random. On the way home only
// those with the highest score stay in the draw, all equally likely; otherwise PullOf weights
// them. `at` is written only when a control is returned.
platform::GameObject* MonkeyPlayer::PickControl(bool home, Vector2& at) {
    std::vector<std::pair<platform::GameObject*, Vector2>> reached;
    int best = 0;
    for (platform::Selectable* s : platform::FindObjectsOfType<platform::Selectable>()) {
        platform::GameObject* go = s->gameObject();
        Vector2 p;
        if (!BotHands::Reach(*engine_, go, p)) continue;
        // The quit dialog's "Yes" would end the run, not play it.
        if (ExitAsked() && go->name() == "Yes") continue;
        if (home) {
            // A control that leads nowhere near home scores 0 and is never taken, even when it is
            // the only one.
            const int score = HomeScore(go->name());
            if (score < best || score == 0) continue;
            // A better score throws out what was gathered: "Close" (8) is dropped once "Home" (10)
            // turns up, and a later "Back" (8) is skipped.
            if (score > best) reached.clear();
            best = score;
        }
        reached.push_back({go, p});
    }
    // Must come before the draw: a distribution without weights still yields index 0, which an
    // empty list does not have.
    if (reached.empty()) return nullptr;
    // Filled in the order of `reached`, so the index drawn fits both lists.
    std::vector<double> pull;
    for (const auto& [go, p] : reached) pull.push_back(home ? 1.0 : PullOf(go->name()));
    const auto& pick = reached[std::discrete_distribution<size_t>(pull.begin(), pull.end())(rng_)];
    at = pick.second;
    return pick.first;
}

// Refusing Enter queues nothing, so the hands stay free and the next frame draws again.
void MonkeyPlayer::RandomKey() {
    const KeyCode key = kKeys[std::uniform_int_distribution<size_t>(0, kKeys.size() - 1)(rng_)];
    // Enter on the quit dialog would press its focused button.
    if (ExitAsked() && key == KeyCode::Return) return;
    hands_.Key(key, Chance(0.7) ? 1 : static_cast<int>(Uniform(2.0, 90.0)));
}

// Queues one action. A single draw r is compared with rising limits, so each branch's share is the
// gap between its limit and the one before: 20 % for a key, 12 % for a look, and so on.
void MonkeyPlayer::Wander(const std::string& scene) {
    const Vector2 screen = platform::UiSystem::Get(*engine_).screenSize();
    if (ExitAsked()) {
        // Stay in the game: "No", Esc, or a look around.
        Vector2 at;
        // About half the time a control, a quarter Esc and a quarter a pointer move. PickControl
        // leaves out "Yes", so the click cannot quit the game.
        if (Chance(0.5) && PickControl(true, at)) hands_.Click(at);
        else if (Chance(0.5)) hands_.Key(KeyCode::Escape, 1);
        else hands_.Point({static_cast<float>(Uniform(0, screen.x)), static_cast<float>(Uniform(0, screen.y))});
        return;
    }
    if (InPlay() && Chance(0.5)) {
        // Lend the hands to the hunter a while: it scopes, aims at a zone and fires.
        mode_ = Mode::Hunt;
        // Replaces the end of the wandering. At 60 s with an end set for 100 s, a draw of 20 gives
        // 80 s.
        modeEnds_ = std::min(modeEnds_, Time::realtimeSinceStartup) + Uniform(5.0, 40.0);
        // Reset without an organ, so the hunter takes any vital zone, whatever the level asks for.
        hunter_.Reset();
        return;
    }
    const double r = Uniform(0.0, 1.0);
    Vector2 at;
    // When no control is in reach, r is also below the next limit, so this share falls to
    // RandomKey.
    if (r < 0.4 && PickControl(false, at)) {
        if (Chance(0.7)) hands_.Click(at);
        else hands_.Tap(at);
    } else if (r < 0.6) {
        RandomKey();
    } else if (r < 0.72) {
        Vector2 look{static_cast<float>(Uniform(-200, 200)), static_cast<float>(Uniform(-80, 80))};
        // Toward an animal in view, now and then.
        if (platform::Camera* cam = platform::Camera::main(); cam && scene == game::Scenes::GamePlay && Chance(0.5)) {
            for (platform::GameObject* a : platform::GameObject::FindGameObjectsWithTag("Enemy")) {
                const platform::Vector3 p = cam->WorldToScreenPoint(a->transform()->position());
                // Skips points behind the camera, whose screen position means nothing, and those
                // off the screen; the first animal left is taken.
                if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
                // Three tenths of the offset from the screen's centre, so the view turns toward
                // the animal without landing on it: at x = 940 on a screen 1280 wide, (940 - 640)
                // * 0.3 = 90.
                look = {(p.x - screen.x * 0.5f) * 0.3f, (p.y - screen.y * 0.5f) * 0.3f};
                break;
            }
        }
        // Ten equal parts add up to the whole look, so the view turns in steps and not in one
        // jump.
        for (int i = 0; i < 10; ++i) hands_.Look(look * 0.1f);
    } else if (r < 0.8) {
        const Vector2 p{static_cast<float>(Uniform(0, screen.x)), static_cast<float>(Uniform(0, screen.y))};
        if (Chance(0.5)) hands_.Click(p);
        else hands_.Tap(p);
    } else if (r < 0.85) {
        hands_.Point({static_cast<float>(Uniform(0, screen.x)), static_cast<float>(Uniform(0, screen.y))});
        hands_.Scroll(static_cast<float>(Uniform(-3, 3)));
    } else if (r < 0.92) {
        static const std::array<const char*, 3> kButtons{"Fire1", "Fire2", "Jump"};
        hands_.Press(kButtons[std::uniform_int_distribution<size_t>(0, kButtons.size() - 1)(rng_)]);
    } else {
        hands_.Wait(static_cast<int>(Uniform(1, 120)));
    }
}

// Takes one step toward the main menu per call, judging afresh from what is on screen, so it needs
// no memory of the way. AfterFrame ends the run if the steps take too long.
void MonkeyPlayer::GoHome(const std::string& scene) {
    if (scene == game::Scenes::MainMenu && !ExitAsked()) {
        Vector2 at;
        // Being in the main menu scene is not enough: Play must be in reach. While something
        // covers it, the code below goes on to close that first.
        if (BotHands::Reach(*engine_, kPlay, at)) {
            ++homes_;
            mode_ = Mode::Wander;
            modeEnds_ = Time::realtimeSinceStartup + Uniform(20.0, 120.0);
            return;
        }
    }
    Vector2 at;
    if (PickControl(true, at)) {
        hands_.Click(at);
        // Keeps the hands busy so the press can take effect before the next control is chosen.
        hands_.Wait(10);
        return;
    }
    if (InPlay()) {
        hands_.Key(KeyCode::Escape, 1);  // the pause panel leads home
        hands_.Wait(10);
        return;
    }
    // Nothing leads home at this moment, so it only waits; the time limit keeps running.
    if (scene == game::Scenes::GamePlay) {
        hands_.Wait(15);  // a reveal or a load runs
        return;
    }
    // A splash skips on a click; a menu's back is Esc.
    if (Chance(0.5)) hands_.Click(platform::UiSystem::Get(*engine_).screenSize() * 0.5f);
    else hands_.Key(KeyCode::Escape, 1);
    // Without this wait another click or Esc would follow as soon as the hands were free, before
    // the scene could answer the first.
    hands_.Wait(20);
}

}  // namespace bot
