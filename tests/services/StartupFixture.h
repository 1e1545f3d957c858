/*
 * Builds the surroundings that the start-up tests share and takes them down again. SetUp replaces
 * each outside service, namely network state, link opening, adverts and analytics, with a local
 * one, and copies the pictures to a temporary folder; TearDown resets the services and deletes the
 * folder. These services are global, so a test changes them after SetUp and normally before it
 * loads a scene. The helpers then step frames until a condition holds, click through the UI
 * pointer, or read back pictures and journal lines.
 */
#pragma once
// The start-up scenes in a headless world: the build list, the input layer, an offline/online
// switch, recorded links, a fresh local ad network and analytics, and a private copy of the
// asset folder's start-up pictures that a test may damage.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/ui/UiSystem.h"
#include "GameTypes.h"
#include "StartupUi.h"
#include "support/SceneFixture.h"

namespace wildscope::testing {

class StartupFixture : public SceneFixture {
protected:
    StartupFixture() : SceneFixture(std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures") {}

    void SetUp() override {
        // The base comes first because the lines below use its `engine` and `scenes`.
        SceneFixture::SetUp();
        game::RegisterGameTypes();
        platform::InputSystem::Reset();
        platform::InputSystem::Attach(*engine);
        std::string err;
        ASSERT_TRUE(scenes->LoadBuildList(err)) << err;
        platform::UiSystem::Get(*engine).SetScreenSize({1280.f, 720.f});
        platform::Reachability::SetOverride(platform::NetworkReachability::ViaLocalAreaNetwork);
        // Links are recorded instead of opened, and the list is cleared because it is shared by
        // all tests in the process.
        platform::UrlOpener::SetMode(platform::UrlOpener::Mode::Record);
        platform::UrlOpener::ClearRecorded();
        platform::AdNetwork::SetCurrent(std::make_unique<platform::LocalAdNetwork>());

        // The process id and test name keep test processes that run side by side out of each
        // other's folder. A parameterised test's name contains a slash, which makes the folder one
        // level deeper.
        dir = std::filesystem::temp_directory_path() /
              ("wildscope_startup_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // Two levels below `dir`, so that a test can put a file just outside the asset folder and
        // still have it deleted with `dir`.
        assets = dir / "assets" / "streaming";
        std::filesystem::create_directories(assets);
        for (const char* f : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"})
            std::filesystem::copy_file(std::filesystem::path(WILDSCOPE_BUILD_CONTENT) / "streaming" / (std::string(kPrefix) + f),
                                       assets / (std::string(kPrefix) + f));
        platform::Application::SetStreamingAssetsPath(assets);
        // The service owns the object; `analytics` only points to it and is not to be used once
        // another service has been set.
        analytics = new platform::LocalAnalytics(dir / "data");
        platform::AnalyticsService::SetCurrent(std::unique_ptr<platform::AnalyticsService>(analytics));
    }

    void TearDown() override {
        // The base is taken down while the services are still set, and the folder is deleted last.
        SceneFixture::TearDown();
        platform::AnalyticsService::SetCurrent(nullptr);
        platform::AdNetwork::SetCurrent(nullptr);
        platform::Application::SetStreamingAssetsPath({});
        platform::Reachability::SetOverride(std::nullopt);
        platform::InputSystem::Reset();
        std::filesystem::remove_all(dir);
    }

    platform::GameObject* Obj(const std::string& path) const { return ObjectAt(path); }
    // The cast is valid only while the network installed by SetUp, or another LocalAdNetwork, is
    // the current one.
    platform::LocalAdNetwork& ads() { return static_cast<platform::LocalAdNetwork&>(platform::AdNetwork::Current()); }
    std::string activeScene() const { return platform::SceneManager::GetActiveScene().name; }
    void SetOnline(bool on) {
        platform::Reachability::SetOverride(on ? platform::NetworkReachability::ViaLocalAreaNetwork
                                               : platform::NetworkReachability::NotReachable);
    }
    // Runs frames (with a moment for file and scene-load threads) until `scene` is active.
    bool StepUntilScene(const std::string& scene, double maxSeconds) {
        return StepUntil([&] { return activeScene() == scene; }, maxSeconds, 1.0 / 60.0, true);
    }
    bool StepUntilActive(const std::string& path, double maxSeconds = 2.0) {
        return StepUntil([&] { return ActiveAt(path); }, maxSeconds, 1.0 / 60.0, true);
    }

    // A failed assertion inside a helper ends the helper and marks the test failed, but the
    // calling test goes on with its next line.
    void ClickObject(const std::string& path) { ASSERT_TRUE(ClickAt(*engine, path)) << path; }
    // The main menu's privacy panel, where the links and the consent switch are.
    void OpenPrivacy() {
        ClickObject(kPrivacyButton);
        StepUntil([] { return ActiveAt(kOutboundLinks); }, 1.0);
        Step(30);  // let the panel settle where the pointer finds it
    }
    void MouseClick() { wildscope::testing::MouseClick(*engine); }
    std::string PictureOf(const std::string& path) { return PictureAt(path); }
    static bool EndsWith(const std::string& s, const std::string& tail) {
        // The length is compared first, because the subtraction is unsigned and would wrap round
        // for a text shorter than the tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> out;
        // The journal is read anew on each call, one event a line. If it cannot be opened the
        // result is an empty list and not a failure.
        std::ifstream in(analytics->file());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    static constexpr const char* kPrefix = "wildscope_";
    std::filesystem::path dir, assets;
    platform::LocalAnalytics* analytics = nullptr;
};

}  // namespace wildscope::testing
