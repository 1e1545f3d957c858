// The attract demo on the shipped main menu, headless: a quiet menu starts the bot on a level, a
// key of the player's hands it back, and the player's save stays as it was, byte for byte.
#include <unistd.h>

#include <SDL_events.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "GameTypes.h"
#include "bot/AttractMode.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/LocalAnalytics.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The progress database with its log.
std::string Progress(const fs::path& dir) {
    std::string all;
    for (const char* name : {"progress.db", "progress.db-wal"})
        all += std::string(name) + "=" + (fs::exists(dir / name) ? Bytes(dir / name) : "(none)") + "\n";
    return all;
}

void Key(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_SPACE;
    platform::InputSystem::HandleSdlEvent(e);
}

// A data folder with the player's progress, analytics collecting into it, and the shipped main
// menu run headless with the demo watching it.
class AttractModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wildscope_attract_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto store = platform::KeyValueStore::Open(dir);
            store->SetInt(game::PrefKeys::Coins, 1234);
            store->SetInt(game::PrefKeys::Unlocked, 3);
        }
        game::RegisterGameTypes();
        platform::SceneManager::deterministicLoads = platform::FileRequest::deterministic = true;
        analytics = new platform::LocalAnalytics(dir);
        platform::AnalyticsService::SetCurrent(std::unique_ptr<platform::AnalyticsService>(analytics));
        out = std::tmpfile();
    }
    void TearDown() override {
        platform::SceneManager::deterministicLoads = platform::FileRequest::deterministic = false;
        platform::AnalyticsService::SetCurrent(nullptr);
        std::fclose(out);
        fs::remove_all(dir);
    }
    // Runs the menu for at most two minutes; `watch` adds the test's own hooks.
    platform::HeadlessSummary Run(bot::AttractMode& attract, const std::function<void(platform::Engine&)>& watch) {
        platform::HeadlessOptions o;
        o.scene = "brenk_Main_menu";
        o.dataDir = dir;
        o.contentRoots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
        o.frames = 60 * 120;
        o.afterLoad = [&] {
            platform::Engine& engine = *platform::Engine::Current();
            analytics->CreateDefaultInstance();
            analytics->SetAnalyticsCollectionEnabled(true);
            attract.Attach(engine);
            watch(engine);
        };
        return platform::HeadlessDriver::Run(o);
    }
    // What the demo and its bot printed.
    std::string Said() const {
        std::rewind(out);
        std::string said;
        for (int c; (c = std::fgetc(out)) != EOF;) said += static_cast<char>(c);
        return said;
    }
    void ExpectTheProgressAsItWas() const {
        auto store = platform::KeyValueStore::Open(dir);
        EXPECT_EQ(store->GetInt(game::PrefKeys::Coins), 1234);
        EXPECT_EQ(store->GetInt(game::PrefKeys::Unlocked), 3);
    }

    fs::path dir;
    platform::LocalAnalytics* analytics = nullptr;
    std::FILE* out = nullptr;
};

TEST_F(AttractModeTest, AQuietMainMenuPlaysADemoLevelAndAKeyTakesOverWithTheSaveUntouched) {
    bot::AttractMode attract(2.0, out);
    enum class Stage { Quiet, Demo, Pressed, Back } stage = Stage::Quiet;
    std::string atStart, afterDemo, analyticsAtStart, analyticsAfter;
    int framesBack = 0;
    int coinsInDemo = 0;
    const platform::HeadlessSummary s = Run(attract, [&](platform::Engine& engine) {
        // After the demo's own hook: the moment the demo's last scene is gone, before the menu is made.
        engine.hooks.sceneCleared.push_back([&] {
            if (stage == Stage::Pressed && afterDemo.empty()) afterDemo = Progress(dir);
        });
        engine.hooks.endOfFrame.push_back([&] {
            const std::string scene = platform::SceneManager::GetActiveScene().name;
            switch (stage) {
                case Stage::Quiet:
                    if (!attract.running()) break;
                    stage = Stage::Demo;
                    atStart = Progress(dir);
                    analyticsAtStart = Bytes(dir / "analytics.jsonl");
                    break;
                case Stage::Demo:
                    // Into a level, its clock started by the bot and an animal shot for coins.
                    coinsInDemo = platform::KeyValueStore::Current().GetInt(game::PrefKeys::Coins);
                    if (scene == "brenk_GamePlay" && game::GlobalScripts::GameStarted && coinsInDemo > 1234) {
                        Key(true);
                        stage = Stage::Pressed;
                    }
                    break;
                case Stage::Pressed:
                    Key(false);
                    if (!attract.running() && scene == "brenk_Main_menu") stage = Stage::Back;
                    break;
                case Stage::Back:
                    // The menu the player is back in goes on counting as the one seen before the demo.
                    if (++framesBack < 30) break;
                    analyticsAfter = Bytes(dir / "analytics.jsonl");
                    platform::Application::Quit();
                    break;
            }
        });
    });
    const std::string said = Said();
    ASSERT_TRUE(s.sceneLoaded);
    ASSERT_EQ(stage, Stage::Back) << said;
    EXPECT_EQ(s.finalScene, "brenk_Main_menu");
    EXPECT_NE(said.find("attract: the demo plays forest level 0\n"), std::string::npos) << said;
    EXPECT_NE(said.find("attract: the demo ends (the player is back)"), std::string::npos) << said;
    EXPECT_GT(coinsInDemo, 1234);  // the demo earned coins, in its own copy
    ASSERT_FALSE(atStart.empty());
    EXPECT_EQ(afterDemo, atStart);
    EXPECT_NE(analyticsAtStart.find("app_start"), std::string::npos);
    EXPECT_EQ(analyticsAfter, analyticsAtStart);
    ExpectTheProgressAsItWas();
}

TEST_F(AttractModeTest, ADemoPlayedThroughGoesHomeAndTheNextOneShowsAnotherLevel) {
    bot::AttractMode attract(1.0, out);
    const platform::HeadlessSummary s = Run(attract, [&](platform::Engine& engine) {
        engine.hooks.endOfFrame.push_back([&] {
            if (attract.demosStarted() == 2) platform::Application::Quit();
        });
    });
    const std::string said = Said();
    ASSERT_EQ(attract.demosStarted(), 2) << said;
    EXPECT_NE(said.find("autoplay: forest level 0 won"), std::string::npos) << said;
    EXPECT_NE(said.find("attract: the demo ends (played through)\nattract: the demo plays snow level 2"),
              std::string::npos)
        << said;
    ExpectTheProgressAsItWas();
}

}  // namespace
