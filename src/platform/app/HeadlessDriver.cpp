#include "platform/app/HeadlessDriver.h"

#include <fmt/format.h>

#include "platform/app/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/SceneManager.h"

namespace platform {

HeadlessSummary HeadlessDriver::Run(const HeadlessOptions& o) {
    HeadlessSummary s;
    LogCapture log;
    UrlOpener::SetMode(UrlOpener::Mode::Record);  // nothing leaves the machine in a headless run
    {
        AppSession session({o.scene, o.dataDir, o.contentRoots, o.beforeLoad, o.afterLoad});
        s.sceneLoaded = session.sceneLoaded();
        if (s.sceneLoaded) {
            Engine& engine = session.engine();
            for (int i = 0; i < o.frames; ++i) engine.Frame(o.dt);
            s.frames = o.frames;
            s.realSeconds = Time::realtimeSinceStartup;
            s.gameSeconds = Time::time;
            s.objects = engine.objects().size();
            s.finalScene = SceneManager::GetActiveScene().name;
        }
    }
    s.errors = log.ErrorCount();
    return s;
}

std::string HeadlessDriver::Describe(const HeadlessSummary& s) {
    if (!s.sceneLoaded) return fmt::format("headless: the scene was refused ({} errors)", s.errors);
    return fmt::format("headless: scene \"{}\", {} frames, {:.2f} s real, {:.2f} s game time, {} objects, {} errors",
                       s.finalScene, s.frames, s.realSeconds, s.gameSeconds, s.objects, s.errors);
}

}  // namespace platform
