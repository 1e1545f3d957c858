#pragma once
// Runs a scene without a window, GPU or sound device, on a clock of fixed frame steps.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FrameJournal;

struct HeadlessOptions {
    std::string scene;                 // scene name (scenes/<name>.json)
    int frames = 600;
    double dt = 1.0 / 60.0;            // real seconds per frame
    std::filesystem::path dataDir;     // saved progress; empty = the user's data folder
    std::vector<std::filesystem::path> contentRoots;
    std::function<void()> beforeLoad, afterLoad;  // as in SessionOptions
    bool memoryStore = false;
    std::shared_ptr<FrameJournal> journal;  // a replay runs its recorded frames instead of `frames`
};

struct HeadlessSummary {
    bool sceneLoaded = false;
    int frames = 0;
    double realSeconds = 0, gameSeconds = 0;
    size_t objects = 0;
    size_t errors = 0;
    std::string finalScene;
    std::string departure;  // a replay that left its recording: where
};

class HeadlessDriver {
public:
    // Loads the scene and runs the frames; the summary says what happened.
    static HeadlessSummary Run(const HeadlessOptions& options);
    static std::string Describe(const HeadlessSummary& s);
};

}  // namespace platform
