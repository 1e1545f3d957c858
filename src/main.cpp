// Wildscope: registers the game's components and runs the program.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "platform/app/HeadlessDriver.h"
#include "platform/scene/ContentRoots.h"

int main(int argc, char** argv) {
    CLI::App app{"Wildscope, a first-person sniper hunting game"};
    bool headless = false;
    platform::HeadlessOptions opt;
    std::vector<std::string> content;
    app.add_flag("--headless", headless, "run without a window, GPU or sound");
    app.add_option("--scene", opt.scene, "scene to start in (scenes/NAME.json)");
    app.add_option("--frames", opt.frames, "frames to run in a headless run")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", opt.dt, "real seconds per frame in a headless run")->check(CLI::PositiveNumber);
    app.add_option("--data", opt.dataDir, "folder of the saved progress");
    app.add_option("--content", content, "content folders, searched in order");
    CLI11_PARSE(app, argc, argv);

    if (content.empty()) content = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    for (const auto& c : content) opt.contentRoots.emplace_back(c);
    platform::ContentRoots::Set(opt.contentRoots);

    if (!headless) {
        std::fprintf(stderr, "wildscope: the window is not built yet; running headless instead\n");
    }
    if (opt.scene.empty()) opt.scene = "demo";
    auto summary = platform::HeadlessDriver::Run(opt);
    std::printf("%s\n", platform::HeadlessDriver::Describe(summary).c_str());
    return summary.sceneLoaded ? 0 : 1;
}
