#pragma once
// Scene changes: the build list, loads by name or index at the end of the frame, and
// asynchronous loads that read and check the file on a worker thread.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace platform {

class Engine;
class SceneData;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool isLoaded() const { return !name.empty(); }
};

class SceneManager {
public:
    // Installs itself on the engine's end-of-frame step; one per engine.
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    static SceneManager* Current() { return current_; }

    // Reads content/build.json ({"scenes": ["name", ...]}); scene files are scenes/<name>.json.
    bool LoadBuildList(std::string& error);
    static bool ReadBuildList(std::vector<std::string>& names, std::string& error);
    // The scene a program opens when it is not told which: the first of the build list whose file
    // is in the content folders (the game's start), or "" with the reason in `error`.
    static std::string FirstAvailableScene(std::string& error);
    void SetBuildList(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return build_; }
    int BuildIndexOf(const std::string& name) const;

    // Replaces the scene at the end of this frame. A scene that cannot be read is refused with one
    // error line and the running scene stays.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();

    // Replays need loads to land on the same frame every run: an asynchronous load then finishes
    // reading by the end of the frame that asked for it, and reports no progress in between.
    static inline bool deterministicLoads = false;

    // Loads a scene at once (start-up, tools, tests). Returns false with the error logged.
    bool LoadNow(const std::string& name);
    // True while an asynchronous load is still reading its file on the worker thread.
    bool reading() const;

private:
    struct AsyncLoad;
    void EndOfFrame();
    bool Activate(const std::string& name, std::unique_ptr<SceneData> data);
    std::string NameOf(int buildIndex) const;

    static inline SceneManager* current_ = nullptr;
    Engine& engine_;
    std::vector<std::string> build_;
    Scene active_;
    std::string requested_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
};

}  // namespace platform
