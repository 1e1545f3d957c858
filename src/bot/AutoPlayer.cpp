#include "bot/AutoPlayer.h"

#include <cctype>

#include <fmt/format.h>

#include "damage/DamageManager.h"
#include "hud/ScoreManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"
#include "weapon/bulletRayHit.h"

namespace bot {

namespace {
const std::string kMenu = "MainMenuCanvas";
const std::string kEnv = kMenu + "/LevelSelection/EnvPanel";
const std::string kUi = "GamePlayUI";

std::string List(bool forest) { return forest ? "LevelCanvas/ForestList" : "LevelCanvas/SnowList"; }
std::string Tile(bool forest, int level) { return List(forest) + "/View/Content/Level" + std::to_string(level + 1); }

int Coins() { return platform::KeyValueStore::Current().GetInt(std::string(game::PrefKeys::Coins)); }
}  // namespace

AutoPlayer::AutoPlayer(std::vector<AutoPlayPair> plan, std::FILE* out) : plan_(std::move(plan)), out_(out) {}

void AutoPlayer::Attach(platform::Engine& engine) {
    Start(engine);
    engine.hooks.input.push_back([this] { Tick(); });
}

void AutoPlayer::Start(platform::Engine& engine) {
    engine_ = &engine;
    pairStarted_ = platform::Time::realtimeSinceStartup;
}

bool AutoPlayer::allWon() const {
    if (results_.size() != plan_.size()) return false;
    for (const Result& r : results_)
        if (r.result != "won") return false;
    return true;
}

std::string AutoPlayer::Describe(const Result& r) {
    std::string ratings = ", ratings";
    for (size_t k = 0; k < kRatingKinds.size(); ++k) ratings += fmt::format(" {} {}", kRatingKinds[k], r.ratings[k]);
    return fmt::format("autoplay: {} level {} {}, {:.1f} s of {:.0f} s, {} shots, {} hits, {} coins, score {}{}",
                       r.pair.forest ? "forest" : "snow", r.pair.level, r.result, r.gameSeconds, r.limitSeconds, r.shots,
                       r.hits, r.coins, r.score, ratings);
}

void AutoPlayer::CountRating() {
    const bool rated = game::bulletRayHit::Bullet_hitted;
    if (rated && !rated_) {
        const auto* hud = game::brenk_GamePlay_UI_Handler::instance.get();
        const platform::GameObject* label = hud ? hud->hitText.get() : nullptr;
        const auto* text = label && label->activeInHierarchy() ? label->GetComponent<platform::Text>() : nullptr;
        for (size_t k = 0; text && k < kRatingKinds.size(); ++k) {
            std::string shown = kRatingKinds[k];
            for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (text->text.rfind(shown + " SHOT", 0) == 0) ++current_.ratings[k];  // the kill line starts with it
        }
    }
    rated_ = rated;
}

bool AutoPlayer::ClickAt(const std::string& path) {
    platform::Vector2 at;
    if (!BotHands::Reach(*engine_, path, at)) return false;
    hands_.Click(at);
    return true;
}

bool AutoPlayer::TapAt(const std::string& path) {
    platform::Vector2 at;
    if (!BotHands::Reach(*engine_, path, at)) return false;
    hands_.Tap(at);
    return true;
}

void AutoPlayer::Tick() {
    if (!engine_) return;
    hands_.Tick();  // the last level's "home" too
    if (done()) return;
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    if (platform::Time::realtimeSinceStartup - pairStarted_ > kPairRealSeconds) {
        Result r = current_;
        r.pair = pair();
        r.result = "stuck";
        // Where the level had got to: its clock, and the shots so far.
        if (stage_ == Stage::Playing) {
            if (game::Timer::timemanager && r.limitSeconds > 0.f) r.gameSeconds = r.limitSeconds - game::Timer::timemanager->time;
            r.shots = hunter_.stats().shots;
            r.hits = hunter_.stats().hits;
        }
        fmt::print(out_, "autoplay: stuck in scene \"{}\"\n", scene);
        Finish(r);
        return;
    }
    if (scene == "brenk_GamePlay") {
        Level();
        return;
    }
    if (stage_ != Stage::Menus) {
        // Left the level by its end buttons; the next pair starts from here.
        stage_ = Stage::Menus;
        hands_.Release();
    }
    if (!hands_.busy()) Menus(scene);
}

void AutoPlayer::Menus(const std::string& scene) {
    if (scene == "brenk_Consent") {
        if (ClickAt("ConsentCanvas/ConsentUntick/TickButton") || ClickAt("ConsentCanvas/ConsentTick/OkButton")) return;
        // A later start shows the splash; a click anywhere moves on.
        if (BotHands::Shown("ConsentCanvas/UserSplash")) {
            hands_.Wait(30);
            hands_.Click(platform::UiSystem::Get(*engine_).screenSize() * 0.5f);
        }
        return;
    }
    if (scene == "brenk_Main_menu") return MainMenu();
    if (scene == "brenk_LevelSelections") return LevelList();
    // The loader and the loading panel move on by themselves.
}

void AutoPlayer::MainMenu() {
    if (ClickAt(kEnv + "/ShowMsg/Dialog/MsgOk")) {
        // Snow is still locked: the bot cannot play this pair from here.
        fmt::print(out_, "autoplay: snow is locked (play the forest levels first, or use --unlock-all)\n");
        Result r;
        r.pair = pair();
        r.result = "stuck";
        Finish(r);
        return;
    }
    if (BotHands::Shown(kEnv)) {
        if (ClickAt(kEnv + (pair().forest ? "/ForestCard" : "/SnowCard"))) hands_.Wait(5);
        return;
    }
    if (ClickAt(kMenu + "/LevelSelection/ModePanel/HuntingCard")) return;
    if (ClickAt(kMenu + "/MainMenuPanel/PlayButton")) {
        hands_.Wait(45);  // the selection panel slides in
        return;
    }
    hands_.Wait(10);
}

void AutoPlayer::LevelList() {
    const AutoPlayPair& p = pair();
    if (game::GlobalScripts::CurrLevelIndex == p.level && ClickAt(List(p.forest) + "/Start")) {
        hands_.Wait(30);
        return;
    }
    if (ClickAt(Tile(p.forest, p.level))) return;
    if (ScrollToward(Tile(p.forest, p.level), List(p.forest) + "/View")) return;
    hands_.Wait(10);
}

bool AutoPlayer::ScrollToward(const std::string& tile, const std::string& view) {
    // A tile scrolled (partly) out of the view: the wheel over the view brings it in, a few notches a time.
    platform::GameObject* t = BotHands::Find(tile);
    platform::GameObject* v = BotHands::Find(view);
    if (!t || !v || !t->activeInHierarchy() || !v->activeInHierarchy()) return false;
    auto* tr = t->GetComponent<platform::UiRect>();
    auto* vr = v->GetComponent<platform::UiRect>();
    if (!tr || !vr) return false;
    platform::UiSystem::Get(*engine_).Layout();
    const platform::Rect tb = tr->screenRect(), vb = vr->screenRect();
    const bool below = tb.y < vb.y, above = tb.y + tb.height > vb.y + vb.height;
    if (!below && !above) return false;  // whole in view, but covered or locked
    hands_.Point({vb.x + vb.width * 0.5f, vb.y + vb.height * 0.5f});
    hands_.Scroll(below ? -3.f : 3.f);
    hands_.Wait(2);
    return true;
}

void AutoPlayer::Level() {
    if (stage_ == Stage::Menus) {
        stage_ = Stage::Playing;
        hunter_.Reset(BotHunter::OrganAsked(game::GlobalScripts::CurrLevelIndex));
        current_ = {};
        current_.pair = pair();
        counted_ = false;
        shownFrames_ = 0;
        coinsAtStart_ = Coins();
    }
    if (stage_ == Stage::Ending) return;
    CountRating();
    const bool won = BotHands::Shown(kUi + "/GoodJobPanel") || BotHands::Shown(kUi + "/SuccessPanel") ||
                     BotHands::Shown(kUi + "/MissionCompletePanel");
    const bool lost = BotHands::Shown(kUi + "/FailedPanel");
    if ((won || lost) && !counted_) {
        // The clock stops at the win: the time used is read once, then the panels follow.
        counted_ = true;
        if (game::Timer::timemanager) current_.gameSeconds = current_.limitSeconds - game::Timer::timemanager->time;
        hands_.Release();
    }
    if (won || lost) {
        if (!hands_.busy()) Ended(lost ? "lost" : "won");
        return;
    }
    if (BotHands::Shown(kUi + "/ObjectivePanel")) {
        // Read the objective a moment, then its OK starts the clock.
        if (++shownFrames_ > 90 && !hands_.busy() && TapAt(kUi + "/ObjectivePanel/Window/OkButton")) {
            shownFrames_ = 0;
            if (current_.limitSeconds == 0.f && game::Timer::timemanager)
                current_.limitSeconds = game::Timer::timemanager->time;
        }
        return;
    }
    if (!hands_.busy() && TapAt(kUi + "/PausedPanel/Window/ResumeButton")) return;
    if (!game::GlobalScripts::GameStarted) return;
    hunter_.Tick(hands_);
}

void AutoPlayer::Ended(const std::string& result) {
    // The level-end panel with buttons: a won level goes on through "next" where it leads on to the
    // following pair, anything else through "home".
    std::string panel;
    for (const char* p : {"/SuccessPanel", "/MissionCompletePanel", "/FailedPanel"})
        if (BotHands::Shown(kUi + p)) panel = kUi + p + "/Window";
    if (panel.empty()) return;  // the good-job reveal still runs
    current_.result = result;
    current_.shots = hunter_.stats().shots;
    current_.hits = hunter_.stats().hits;
    current_.coins = Coins() - coinsAtStart_;
    if (auto* score = platform::FindObjectOfType<game::ScoreManager>()) current_.score = score->Score;
    const bool more = next_ + 1 < plan_.size();
    const AutoPlayPair* following = more ? &plan_[next_ + 1] : nullptr;
    // A won level's "next" opens the same environment's list up to the hunting levels' end, and the
    // main menu after them, as "home" does: the bot goes on from either as a player would.
    const bool toList = pair().level < game::Levels::kHybrid;
    const bool viaNext = following && result == "won" && (!toList || following->forest == pair().forest);
    if ((more || leaveAtEnd_) && !TapAt(panel + (viaNext ? "/NextButton" : "/HomeButton"))) return;
    stage_ = Stage::Ending;
    Finish(current_);
}

void AutoPlayer::Finish(Result r) {
    fmt::print(out_, "{}\n", Describe(r));
    std::fflush(out_);
    results_.push_back(r);
    ++next_;
    pairStarted_ = platform::Time::realtimeSinceStartup;
    if (done() && !leaveAtEnd_) {
        hands_.Release();
        platform::Application::Quit();
    }
}

}  // namespace bot
