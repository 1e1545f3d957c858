// Wildscope: registers the game's components and runs the program in one of
// its three ways: a window (default), offscreen frames to a PNG, or headless.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <random>
#include <string>

#include "GameTypes.h"
#include "bot/AttractMode.h"
#include "bot/AutoPlayer.h"
#include "bot/MonkeyPlayer.h"
#include "level/brenk_Game_Controller.h"
#include "menus/QualityChoice.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "state/GlobalScripts.h"
#include "state/Levels.h"
#include "state/SavedInt.h"
#include "platform/app/FrameJournal.h"
#include "platform/assets/AssetCache.h"
#include "platform/core/Random.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/OffscreenApp.h"
#include "platform/app/WindowApp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/RenderSystem.h"
#include "state/PlayerSettings.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"
#include "weapon/WeaponTypes.h"

namespace {
// "scenes/demo.json" and "demo" name the same scene.
std::string sceneName(std::string s) {
    // The folder goes first, then the extension: "scenes/demo.json" becomes "demo.json" and then
    // "demo". The length test leaves a bare ".json" as it is instead of producing an empty name.
    if (s.rfind("scenes/", 0) == 0) s = s.substr(7);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    return s;
}

// An installed program finds its content beside it (<prefix>/games/wildscope and
// <prefix>/share/wildscope/content); the program of a build tree, which sits beside the content it
// generated, uses the tree's folders. Nothing else: an installed game never reaches into a build.
std::vector<std::string> defaultContent() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto installed = exe.parent_path().parent_path() / "share" / "wildscope" / "content";
    if (std::filesystem::is_directory(installed / "scenes", ec)) return {installed.string()};
    if (std::filesystem::equivalent(exe.parent_path() / "content", WILDSCOPE_BUILD_CONTENT, ec))
        return {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    return {};
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "wildscope: %s (see wildscope --help)\n", message.c_str());
    return 2;
}

const char* kModes = R"(Modes:
  window (default)  plays in a window until it is closed
                      wildscope
                      wildscope --scene demo --fullscreen
  headless          runs the game without a window, GPU or sound and prints a summary
                      wildscope --headless --frames 600
  offscreen         renders frames without a display and writes the last one as a PNG
                      wildscope --offscreen --frames 30 --screenshot shot.png
  autoplay          the bot plays levels from the start scene and prints one line per level
                      wildscope --headless --autoplay --levels 0-15 --environments forest,snow --unlock-all
  attract           the main menu plays a demo level after a minute with no input; any key ends it
                      wildscope --attract-after 20
  monkey            random keys, clicks, taps and mouse moves in every scene, headless, checking the
                    game's invariants after every frame; stops at the first broken one with a recording
                      wildscope --monkey 7 --minutes 5
  record, replay    keeps a run to play again to the same outcome (headless, or offscreen as frames)
                      wildscope --record run.wsrec
                      wildscope --headless --replay run.wsrec
                      wildscope --offscreen --replay run.wsrec --frames-dir frames

Saved progress goes to $XDG_DATA_HOME/wildscope (or ~/.local/share/wildscope) unless --data is given.
Bad values end the program with a one-line error and exit code 2.)";

int Run(int argc, char** argv) {
    CLI::App app{"Wildscope, a first-person sniper hunting game"};
    app.footer(kModes);
    bool headless = false, offscreen = false, fullscreen = false, noVsync = false;
    std::string scene, screenshot, dataDir;
    int frames = -1, width = 1280, height = 720, maxFps = 120;
    double dt = 1.0 / 60.0;
    std::vector<std::string> content;
    int level = -1;
    bool start = false;
    std::string recordFile, replayFile, framesDir;
    int64_t seed = -1;
    std::string environment;
    app.add_flag("--headless", headless, "run without a window, GPU or sound");
    app.add_flag("--offscreen", offscreen, "render without a display and write the last frame (needs --screenshot)");
    app.add_option("--scene", scene, "scene to start in (NAME or scenes/NAME.json; default: the game's first)");
    app.add_option("--frames", frames, "frames to run (headless: 600, offscreen: 1, window: until closed)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--dt", dt, "real seconds per frame in headless and offscreen runs")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--screenshot", screenshot, "PNG file for the last offscreen frame");
    app.add_option("--width", width, "window or picture width in pixels")->check(CLI::Range(16, 16384));
    app.add_option("--height", height, "window or picture height in pixels")->check(CLI::Range(16, 16384));
    app.add_option("--max-fps", maxFps, "frame-rate cap of the window (0: none)")->check(CLI::Range(0, 1000));
    app.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh");
    app.add_flag("--fullscreen", fullscreen, "start in full screen (F11 toggles)");
    app.add_option("--data", dataDir, "folder of the saved progress");
    app.add_option("--content", content, "content folders, searched in order");
    app.add_option("--level", level, "level index to play (sets the current level before the scene loads)")
        ->check(CLI::Range(0, 29));
    app.add_flag("--start", start,
                 "start the world and the clock at once instead of waiting for the level's opening (development)");
    app.add_option("--seed", seed, "seed of the random numbers (default: 1 headless and offscreen, new each window run)")
        ->check(CLI::Range(int64_t{0}, int64_t{4294967295}));
    app.add_option("--record", recordFile, "record the run (seed, start keys, per-frame time and input) to FILE");
    app.add_option("--replay", replayFile, "play a recorded run again, headless or offscreen, and check it departs nowhere");
    app.add_option("--frames-dir", framesDir, "offscreen: write every frame as a numbered PNG into DIR");
    app.add_option("--environment", environment, "environment to dress the level as, until the choosers exist (development)")
        ->check(CLI::IsMember({"forest", "snow"}));
    bool autoplay = false, unlockAll = false;
    std::string autoLevels = "0", autoEnvironments = "forest";
    app.add_flag("--autoplay", autoplay, "the bot plays --levels in --environments, from the start scene through the menus");
    app.add_option("--levels", autoLevels, "autoplay: levels to play, e.g. 7, 0-29 or 0,3,16-18 (default 0)");
    app.add_option("--environments", autoEnvironments, "autoplay: forest, snow or forest,snow (default forest)");
    app.add_flag("--unlock-all", unlockAll, "open every level of both lists in the saved progress first (development)");
    app.add_flag("--autoplay-trace", bot::BotHunter::trace, "autoplay: each shot and its outcome on stderr")->group("");
    double attractAfter = bot::AttractMode::kDefaultIdleSeconds;
    app.add_option("--attract-after", attractAfter,
                   "real seconds of no input on the main menu before the demo plays (0: never; default 60)")
        ->check(CLI::Range(0.0, 86400.0));
    int64_t monkeySeed = -1;
    double monkeyMinutes = 5.0;
    app.add_option("--monkey", monkeySeed, "the tireless player plays headless from the start scene with this seed")
        ->check(CLI::Range(int64_t{0}, int64_t{4294967295}));
    app.add_option("--minutes", monkeyMinutes, "monkey: minutes of play (default 5)")->check(CLI::Range(0.05, 1440.0));
    bool drillSaves = false;
    // Hidden: the kill drill plays the game with a save every frame and kills it at random.
    app.add_flag("--drill-saves", drillSaves, "save a progress counter every frame (kill drill)")->group("");
    app.get_option("--headless")->excludes("--offscreen");
    app.get_option("--record")->excludes("--replay");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    // A range check lets NaN through (every comparison with it is false).
    if (!std::isfinite(dt)) return usageError("--dt: expected a number of seconds 0.0001..1");
    if (!std::isfinite(attractAfter)) return usageError("--attract-after: expected a number of seconds 0..86400");
    if (offscreen && screenshot.empty() && framesDir.empty())
        return usageError("--offscreen needs --screenshot FILE.png or --frames-dir DIR");
    if (!framesDir.empty() && !offscreen) return usageError("--frames-dir needs --offscreen");
    if (!replayFile.empty() && !headless && !offscreen) return usageError("--replay plays --headless or --offscreen");
    if (!offscreen && !screenshot.empty()) return usageError("--screenshot needs --offscreen");

    std::shared_ptr<bot::MonkeyPlayer> monkey;
    bool monkeyOwnsRecording = false;  // the default recording goes again when every invariant held
    if (monkeySeed >= 0) {
        if (autoplay || !replayFile.empty() || offscreen) return usageError("--monkey plays alone and headless");
        headless = true;
        seed = monkeySeed;
        monkey = std::make_shared<bot::MonkeyPlayer>(static_cast<uint32_t>(monkeySeed), monkeyMinutes * 60.0);
        // Every monkey run is recorded, so the frame that broke an invariant can be played again.
        if (recordFile.empty()) {
            recordFile = "monkey-" + std::to_string(monkeySeed) + ".wsrec";
            monkeyOwnsRecording = true;
        }
        platform::SceneManager::deterministicLoads = platform::FileRequest::deterministic = true;
    }

    std::shared_ptr<bot::AutoPlayer> player;
    if (autoplay) {
        std::string error;
        std::vector<int> levels;
        std::vector<bool> environments;
        if (!bot::AutoPlayPlan::ParseLevels(autoLevels, levels, error) ||
            !bot::AutoPlayPlan::ParseEnvironments(autoEnvironments, environments, error))
            return usageError(error);
        if (!replayFile.empty()) return usageError("--autoplay plays live; a replay plays its recorded input");
        player = std::make_shared<bot::AutoPlayer>(bot::AutoPlayPlan::Pairs(environments, levels));
        // On a fixed clock a load must land on the same frame every run, however fast the frames go.
        if (headless || offscreen) platform::SceneManager::deterministicLoads = platform::FileRequest::deterministic = true;
    }

    if (content.empty()) content = defaultContent();
    if (content.empty())
        return usageError("no content found beside the program (<prefix>/share/wildscope/content); name it with --content DIR");
    platform::SessionOptions session;
    session.scene = scene.empty() ? std::string() : sceneName(scene);
    session.dataDir = dataDir;
    for (const auto& c : content) session.contentRoots.emplace_back(c);
    platform::ContentRoots::Set(session.contentRoots);
    spdlog::info("content from {}", fmt::join(content, ", "));
    if (scene.empty()) {
        std::string error;
        session.scene = platform::SceneManager::FirstAvailableScene(error);
        if (session.scene.empty()) return usageError(error);
    }
    game::RegisterGameTypes();

    // The bot keeps its progress in memory unless a data folder is named: it never plays over the player's.
    if (player && dataDir.empty()) session.memoryStore = true;
    // The monkey starts as a new player does, from a fresh data folder of its own (analytics and
    // all), and leaves the player's alone.
    std::filesystem::path monkeyData;
    if (monkey && dataDir.empty()) {
        std::error_code ec;
        monkeyData = std::filesystem::temp_directory_path(ec) / ("wildscope-monkey-" + std::to_string(::getpid()));
        std::filesystem::remove_all(monkeyData, ec);
        session.dataDir = monkeyData;
    }
    if (unlockAll)
        session.beforeLoad = [] {
            auto& store = platform::KeyValueStore::Current();
            store.SetInt("Unlocked", game::Levels::kLastMission);
            store.SetInt("Unlocked1", game::Levels::kLastMission);
        };

    if (!replayFile.empty()) {
        std::string error;
        auto journal = platform::FrameJournal::Replay(replayFile, error);
        if (!journal) return usageError(error);
        // The recording decides what the run starts from.
        const auto& h = journal->header();
        session.scene = h.scene;
        // The game's own start options: the reader checked they are plain values, these are their kinds.
        const auto& g = h.game;
        auto bad = [&](const char* field, const char* expected) {
            return usageError(fmt::format("{}: line 1: field \"game.{}\": expected {}", replayFile, field, expected));
        };
        if (g.contains("level")) {
            if (!g["level"].is_number_integer() || g["level"].get<int64_t>() < -1 || g["level"].get<int64_t>() > 29)
                return bad("level", "an integer -1..29");
            level = g["level"].get<int>();
        }
        if (g.contains("start")) {
            if (!g["start"].is_boolean()) return bad("start", "true or false");
            start = g["start"].get<bool>();
        }
        if (g.contains("environment")) {
            const auto& e = g["environment"];
            if (!e.is_string() || (e != "" && e != "forest" && e != "snow"))
                return bad("environment", "\"\", \"forest\" or \"snow\"");
            environment = e.get<std::string>();
        }
        width = h.width;
        height = h.height;
        session.memoryStore = true;
        session.journal = std::move(journal);
    } else if (!recordFile.empty()) {
        platform::ReplayHeader h;
        h.seed = seed >= 0 ? static_cast<uint32_t>(seed) : headless || offscreen ? 1u : std::random_device{}();
        h.scene = session.scene;
        h.width = width;
        h.height = height;
        // Every start option that changes what the game does belongs here.
        h.game = {{"level", level}, {"start", start}, {"environment", environment}};
        std::string error;
        session.journal = platform::FrameJournal::Record(recordFile, std::move(h), error);
        if (!session.journal) return usageError(error);
    } else if (seed >= 0 || (!headless && !offscreen)) {
        const uint32_t s = seed >= 0 ? static_cast<uint32_t>(seed) : std::random_device{}();
        session.beforeLoad = [s, then = session.beforeLoad] {
            if (then) then();
            platform::Random::InitState(s);
        };
    }
    if (!environment.empty()) game::brenk_Game_Controller::Forest = environment == "forest";
    if (level >= 0)
        session.beforeLoad = [level, seeded = session.beforeLoad] {
            if (seeded) seeded();
            game::GlobalScripts::CurrLevelIndex = level;
        };
    if (start)
        session.afterLoad = [] {
            platform::WorldSpeed::Reset(1.f);
            game::GlobalScripts::GameStarted = true;
        };

    // The player's controls, sound and display as stored (a replay's own store is in place by then),
    // before the first frame reads any of them.
    session.afterLoad = [then = session.afterLoad] {
        game::PlayerSettings::ApplyAll();
        if (then) then();
    };
    if (monkey)
        session.afterLoad = [monkey, then = session.afterLoad] {
            if (then) then();
            monkey->Attach(*platform::Engine::Current());
        };
    if (player)
        session.afterLoad = [player, then = session.afterLoad] {
            if (then) then();
            player->Attach(*platform::Engine::Current());
        };

    // The demo plays the live game: not in the bot's own runs, and not in recorded or replayed ones.
    if (!player && !monkey && recordFile.empty() && replayFile.empty() && attractAfter > 0) {
        auto attract = std::make_shared<bot::AttractMode>(attractAfter);
        session.afterLoad = [attract, then = session.afterLoad] {
            if (then) then();
            attract->Attach(*platform::Engine::Current());
        };
    }

    if (drillSaves) {
        using Store = platform::KeyValueStore;
        Store::SetKeyRule("DrillStarts", {Store::Merge::Sum});
        Store::SetKeyRule("DrillFrame", {Store::Merge::Max});
        session.afterLoad = [then = session.afterLoad] {
            if (then) then();
            auto& store = Store::Current();
            if (store.SetInt("DrillStarts", store.GetInt("DrillStarts") + 1))
                std::printf("drill: start %d\n", store.GetInt("DrillStarts"));
            std::fflush(stdout);
            // The counter goes on from what the last run saved, so a lost write shows as a step back; a coin a
            // frame is added as the game adds them, so a lost coin shows too.
            platform::Engine::Current()->hooks.endOfFrame.push_back(
                [frame = store.GetInt("DrillFrame"), added = 0]() mutable {
                    auto& s = Store::Current();
                    // Read again each frame, as the game reads its progress: a store that opened late has
                    // merged the saved value in.
                    frame = std::max(frame, s.GetInt("DrillFrame")) + 1;
                    ++added;
                    const bool wrote = s.SetInt("DrillFrame", frame) &&
                                       s.SetString("DrillNote", "frame " + std::to_string(frame)) &&
                                       s.SetInt("Coins", game::SaturatingAdd(s.GetInt("Coins"), 1));
                    // A line goes out only once the values are on disk, so the drill knows what must survive.
                    if (wrote && s.IsPersistent()) std::printf("drill: saved %d coins %d\n", frame, added);
                    std::fflush(stdout);
                });
        };
    }

    // A recording cut short by a failed write must not pass for a whole one.
    auto recordingFailed = [journal = session.journal] {
        if (!journal || journal->replaying() || journal->writeError().empty()) return false;
        std::fprintf(stderr, "wildscope: %s\n", journal->writeError().c_str());
        return true;
    };
    if (headless) {
        // Nothing is drawn: pictures are read for their size only, sparing their decoded pixels.
        platform::AssetCache::colourPixels = false;
        platform::HeadlessOptions opt;
        opt.scene = session.scene;
        opt.dataDir = session.dataDir;
        opt.contentRoots = session.contentRoots;
        opt.beforeLoad = session.beforeLoad;
        opt.afterLoad = session.afterLoad;
        opt.memoryStore = session.memoryStore;
        opt.journal = session.journal;
        opt.dt = dt;
        if (frames >= 0) opt.frames = frames;
        if ((player || monkey) && frames < 0) opt.frames = 100000000;  // until the bot's list is played
        auto summary = platform::HeadlessDriver::Run(opt);
        std::printf("%s\n", platform::HeadlessDriver::Describe(summary).c_str());
        if (monkey) {
            std::error_code ec;
            if (!monkeyData.empty()) std::filesystem::remove_all(monkeyData, ec);
            if (monkey->fault().empty()) {
                session.journal.reset();
                if (monkeyOwnsRecording) std::filesystem::remove(recordFile, ec);
                return summary.sceneLoaded ? 0 : 1;
            }
            std::printf("monkey: the run is recorded in %s: wildscope --headless --replay %s\n", recordFile.c_str(),
                        recordFile.c_str());
            return 5;
        }
        if (recordingFailed()) return 1;
        if (player && summary.sceneLoaded) return player->allWon() ? 0 : 4;
        if (session.journal && session.journal->replaying() && summary.sceneLoaded) {
            if (!summary.departure.empty()) return 3;
            std::printf("replay: %d frames, %d digests matched the recording\n", summary.frames,
                        session.journal->digestsCompared());
        }
        return summary.sceneLoaded ? 0 : 1;
    }
    if (offscreen) {
        platform::OffscreenOptions opt;
        opt.session = session;
        opt.width = width;
        opt.height = height;
        opt.dt = dt;
        opt.frames = frames >= 0 ? frames : player ? 100000000 : 1;
        opt.screenshot = screenshot;
        opt.framesDir = framesDir;
        const int code = platform::OffscreenApp::Run(opt);
        if (code == 0 && recordingFailed()) return 1;
        return code == 0 && player && !player->allWon() ? 4 : code;
    }
    platform::WindowOptions opt;
    opt.session = session;
    // The first start picks the quality level that fits this machine; the settings panel can change it.
    opt.session.beforeLoad = [then = session.beforeLoad] {
        if (then) then();
        game::QualityChoice::OnFirstStart(platform::RenderSystem::gpu());
    };
    opt.width = width;
    opt.height = height;
    opt.fullscreen = fullscreen;
    opt.vsync = !noVsync;
    opt.maxFps = maxFps;
    opt.maxFrames = frames > 0 ? frames : 0;
    // Only the window plays real sound; headless and offscreen runs record it.
    platform::AudioSystem::Get().Use(platform::AudioBackendOptions{platform::AudioBackendKind::OpenAL});
    const int code = platform::WindowApp::Run(opt);
    if (code == 0 && recordingFailed()) return 1;
    return code == 0 && player && !player->allWon() ? 4 : code;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Two heaps for the whole process: glibc would give each allocating thread (the GL driver's,
    // the worker pools') a heap of its own and keep its freed memory, which more than triples
    // the footprint of a long run at the same speed.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Nothing is meant to throw this far; if something does, it ends with one line, not an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wildscope: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "wildscope: an unknown error ended the run\n");
    }
    return 1;
}
