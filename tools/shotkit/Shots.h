#pragma once
// A running game seen through the offscreen GPU: frames at 60 per second, presses at the centre
// of UI objects through the pointer events, and the screen written as a PNG.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
class GpuContext;
class Renderer;
}  // namespace platform

namespace shotkit {

class Shots {
public:
    static constexpr double kDt = 1.0 / 60.0;

    // `tool` prefixes the log lines; bare file names given to Write land in `out`.
    Shots(std::string tool, platform::Engine& engine, platform::GpuContext& context, platform::Renderer& renderer,
          std::filesystem::path out = {});

    void Frames(int n);
    // Runs frames until `done` holds (checked before each frame); false after `maxFrames`.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames);
    // Wall time FramesUntil gives each frame, for file and scene-load threads (none by default).
    void SetThreadWait(std::chrono::milliseconds wait) { threadWait_ = wait; }

    // Writes the screen; false (logged, and ok() false from then on) when it cannot.
    bool Write(const std::filesystem::path& file);
    // A press and release at the centre of a UI object, as the pointer delivers it; false
    // without one.
    bool Click(platform::GameObject* go);
    // An object by its path from a scene root ("Canvas/Panel/Button"), shown or not.
    static platform::GameObject* ObjectAt(const std::string& path);

    bool ok() const { return ok_; }
    const std::vector<std::string>& written() const { return written_; }
    const std::string& tool() const { return tool_; }
    platform::Engine& engine() { return engine_; }

protected:
    void Failed() { ok_ = false; }

private:
    std::string tool_;
    platform::Engine& engine_;
    platform::GpuContext& context_;
    platform::Renderer& renderer_;
    std::filesystem::path out_;
    std::chrono::milliseconds threadWait_{0};
    std::vector<std::string> written_;
    bool ok_ = true;
};

}  // namespace shotkit
