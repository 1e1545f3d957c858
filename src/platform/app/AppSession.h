#pragma once
// What every way of running the game sets up the same way: component types,
// content roots, the saved-progress store, a world with its scene manager,
// and the first scene. Undone (store flushed) when it goes away.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class FrameJournal;
class KeyValueStore;
class SceneManager;

struct SessionOptions {
    std::string scene;                 // scene name (scenes/<name>.json)
    std::filesystem::path dataDir;     // saved progress; empty = the user's data folder
    std::vector<std::filesystem::path> contentRoots;  // empty keeps the current ones
    std::function<void()> beforeLoad;  // e.g. statics a scene reads at creation
    std::function<void()> afterLoad;   // runs once the first scene is created
    bool memoryStore = false;          // saved progress lives in memory only (replays)
    std::shared_ptr<FrameJournal> journal;  // records or replays the run; started before the scene loads
};

class AppSession {
public:
    explicit AppSession(const SessionOptions& options);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    bool sceneLoaded() const { return sceneLoaded_; }
    Engine& engine() { return *engine_; }
    SceneManager& scenes() { return *scenes_; }

private:
    std::unique_ptr<KeyValueStore> previousStore_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneManager> scenes_;
    bool sceneLoaded_ = false;
};

}  // namespace platform
