#pragma once
// The game's demo: after the main menu has waited a while with no one at the controls, the bot
// plays a level by itself, a different one each time, and goes back to the main menu. Any key,
// click, wheel turn, touch or controller button of the player ends the demo at once and brings the
// main menu back. The demo plays on a copy of the saved progress held in memory, with analytics
// held, so nothing it does reaches the player's save.
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {
class Engine;
class KeyValueStore;
}  // namespace platform

namespace bot {

class AutoPlayer;

class AttractMode {
public:
    static constexpr double kDefaultIdleSeconds = 60.0;

    // `idleSeconds` of real time on the main menu with no input start a demo; 0 never does.
    explicit AttractMode(double idleSeconds = kDefaultIdleSeconds, std::FILE* out = stdout);
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // Watches from the engine's input hook, once a frame after the input layer's.
    void Attach(platform::Engine& engine);
    void Tick();

    bool running() const { return player_ != nullptr; }
    int demosStarted() const { return demos_; }

private:
    void Begin();
    // The player took over, or the demo's level is over: back to the main menu.
    void End(bool byPlayer);
    // Once the demo's last scene is gone: the player's own progress and analytics again.
    void Restore();

    double idleSeconds_;
    std::FILE* out_;
    platform::Engine* engine_ = nullptr;
    std::unique_ptr<AutoPlayer> player_;
    // The player's store, set aside while the demo plays on its copy.
    std::unique_ptr<platform::KeyValueStore> saved_;
    bool restoreDue_ = false;
    bool menuFresh_ = false;  // the demo's own main menu is up
    double quietSince_ = 0;
    double endedAt_ = -1;
    uint64_t presses_ = 0, motions_ = 0;
    int demos_ = 0;
    int savedLevel_ = 0;
    bool savedForest_ = true;
};

}  // namespace bot
