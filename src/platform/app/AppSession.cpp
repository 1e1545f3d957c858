/*
 * Sets up a running world in the constructor and takes it down in reverse order in the destructor.
 * Types are registered and the key-value store is swapped before the engine exists. The journal
 * starts after beforeLoad but before the scene load, so its random seed and saved keys are in
 * place when the scene is created.
 */
#include "platform/app/AppSession.h"

#include <spdlog/spdlog.h>

#include "platform/app/EngineTypes.h"
#include "platform/app/FrameJournal.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"

namespace platform {

AppSession::AppSession(const SessionOptions& o) {
    if (!o.contentRoots.empty()) {
        ContentRoots::Set(o.contentRoots);
        Application::SetStreamingAssetsPath(Application::FindStreamingAssets(o.contentRoots));
    }
    RegisterEngineTypes();
    RenderSettings::Reset();
    previousStore_ =
        KeyValueStore::SetCurrent(o.memoryStore ? KeyValueStore::OpenInMemory() : KeyValueStore::Open(o.dataDir));
    engine_ = std::make_unique<Engine>();
    InputSystem::Attach(*engine_);
    scenes_ = std::make_unique<SceneManager>(*engine_);
    std::string err;
    if (!scenes_->LoadBuildList(err)) spdlog::warn("{}", err);
    if (o.beforeLoad) o.beforeLoad();
    if (o.journal && !o.journal->Start(err)) {
        spdlog::error("{}", err);
        return;
    }
    sceneLoaded_ = scenes_->LoadNow(o.scene);
    if (sceneLoaded_ && o.afterLoad) o.afterLoad();
}

AppSession::~AppSession() {
    // The scene manager was built on the engine, so it goes first. The flush follows both, so keys
    // they save while being destroyed are still written.
    scenes_.reset();
    engine_.reset();
    KeyValueStore::Current().Flush();
    KeyValueStore::SetCurrent(std::move(previousStore_));
}

}  // namespace platform
