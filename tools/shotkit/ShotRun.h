#pragma once
// The start every picture tool shares: `TOOL [--size WxH] OUTDIR [CONTENT_ROOT...]`, a fresh saved progress of
// its own under OUTDIR (the player's is never touched), and an offscreen GPU the game draws into
// at a fixed screen size, with links recorded instead of opened. All of it is undone on exit.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppSession.h"

namespace platform {
class Engine;
class GpuContext;
class Renderer;
}  // namespace platform

namespace shotkit {

class Shots;

class ShotRun {
public:
    static constexpr int kWidth = 1280, kHeight = 720;
    // A leading "--size WxH" (16 to 8192 each) taken off the command line; false, with the reason,
    // when it does not read.
    static bool TakeSize(int& argc, char** argv, int& width, int& height, std::string& error);

    // Prints the usage or the reason and leaves exitCode() non-zero when it cannot start.
    ShotRun(std::string tool, int argc, char** argv);
    ~ShotRun();
    ShotRun(const ShotRun&) = delete;
    ShotRun& operator=(const ShotRun&) = delete;

    // 0 once ready; 2 for a bad command line, 1 when the folder or the GPU could not be had.
    int exitCode() const { return exitCode_; }
    const std::string& tool() const { return tool_; }
    const std::filesystem::path& out() const { return out_; }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    const std::filesystem::path& dataDir() const { return data_; }
    int width() const { return width_; }
    int height() const { return height_; }
    platform::GpuContext& context() { return *context_; }
    platform::Renderer& renderer() { return *renderer_; }

    // A session of `scene` over the run's content roots and saved progress.
    platform::SessionOptions Session(const std::string& scene) const;
    // Frames and pictures of a running game on this run's GPU; bare file names land in OUTDIR.
    Shots ShotsOf(platform::Engine& engine);

private:
    int Fail(const std::string& why);

    std::string tool_;
    std::filesystem::path out_, data_;
    std::vector<std::filesystem::path> roots_;
    std::unique_ptr<platform::GpuContext> context_;
    std::unique_ptr<platform::Renderer> renderer_;
    int width_ = kWidth, height_ = kHeight;
    int exitCode_ = 0;
};

}  // namespace shotkit
