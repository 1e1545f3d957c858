/*
 * Steps a scene through fixed-length frames with nothing drawn and condenses the outcome into a
 * summary, which can then be put into one line of text. The switches for URLs, quit requests and
 * drawing are process-wide, so they are set before the session loads the scene. When there is a
 * journal, it supplies each frame's seconds before the engine steps and sees the world afterwards.
 */
#include "platform/app/HeadlessDriver.h"

#include <fmt/format.h>

#include "platform/app/AppSession.h"
#include "platform/app/FrameJournal.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/device/UrlOpener.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"

namespace platform {

HeadlessSummary HeadlessDriver::Run(const HeadlessOptions& o) {
    HeadlessSummary s;
    // Declared ahead of the session and read after it has closed, so errors logged during loading
    // and teardown are counted too.
    LogCapture log;
    UrlOpener::SetMode(UrlOpener::Mode::Record);  // nothing leaves the machine in a headless run
    Application::ClearQuitRequest();
    // Nothing draws: culling and the UI's draw list only for those who listen.
    RenderSystem::SetNothingDraws(true);
    // A guard instead of a plain call at the end, so drawing is switched back on even if the run
    // throws.
    struct DrawsAgain {
        ~DrawsAgain() { RenderSystem::SetNothingDraws(false); }
    } drawsAgain;
    {
        AppSession session({o.scene, o.dataDir, o.contentRoots, o.beforeLoad, o.afterLoad, o.memoryStore, o.journal});
        s.sceneLoaded = session.sceneLoaded();
        if (s.sceneLoaded) {
            Engine& engine = session.engine();
            FrameJournal* journal = o.journal.get();
            // A replay's length comes from its recording: with 900 recorded frames, 900 is the
            // limit even if the options say 600.
            const int frames = journal && journal->replaying() ? journal->frameCount() : o.frames;
            int i = 0;
            // The game may end the run itself (the bot does, once its list is played).
            for (; i < frames && !(journal && journal->finished()) && !Application::IsQuitRequested(); ++i) {
                engine.Frame(journal ? journal->BeforeFrame(o.dt) : o.dt);
                if (journal) journal->AfterFrame(engine);
            }
            // Counts completed frames: a quit requested during the tenth frame still leaves 10
            // here.
            s.frames = i;
            if (journal) s.departure = journal->departure();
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
    if (!s.departure.empty()) return fmt::format("headless: {} (after {} frames)", s.departure, s.frames);
    return fmt::format("headless: scene \"{}\", {} frames, {:.2f} s real, {:.2f} s game time, {} objects, {} errors",
                       s.finalScene, s.frames, s.realSeconds, s.gameSeconds, s.objects, s.errors);
}

}  // namespace platform
