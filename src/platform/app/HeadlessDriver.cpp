#include "platform/app/HeadlessDriver.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"

namespace platform {

HeadlessSummary HeadlessDriver::Run(const HeadlessOptions& o) {
    HeadlessSummary s;
    LogCapture log;
    RegisterCoreTypes();
    if (!o.contentRoots.empty()) ContentRoots::Set(o.contentRoots);
    auto previous = KeyValueStore::SetCurrent(KeyValueStore::Open(o.dataDir));
    UrlOpener::SetMode(UrlOpener::Mode::Record);  // nothing leaves the machine in a headless run
    {
        Engine engine;
        SceneManager scenes(engine);
        std::string err;
        if (!scenes.LoadBuildList(err)) spdlog::warn("{}", err);
        s.sceneLoaded = scenes.LoadNow(o.scene);
        if (s.sceneLoaded) {
            for (int i = 0; i < o.frames; ++i) engine.Frame(o.dt);
            s.frames = o.frames;
            s.realSeconds = Time::realtimeSinceStartup;
            s.gameSeconds = Time::time;
            s.objects = engine.objects().size();
            s.finalScene = SceneManager::GetActiveScene().name;
        }
    }
    KeyValueStore::Current().Flush();
    KeyValueStore::SetCurrent(std::move(previous));
    s.errors = log.ErrorCount();
    return s;
}

std::string HeadlessDriver::Describe(const HeadlessSummary& s) {
    if (!s.sceneLoaded) return fmt::format("headless: the scene was refused ({} errors)", s.errors);
    return fmt::format("headless: scene \"{}\", {} frames, {:.2f} s real, {:.2f} s game time, {} objects, {} errors",
                       s.finalScene, s.frames, s.realSeconds, s.gameSeconds, s.objects, s.errors);
}

}  // namespace platform
