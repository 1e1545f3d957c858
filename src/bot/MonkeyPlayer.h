#pragma once
// The tireless player (`--monkey SEED`): presses random keys, buttons, clicks, taps, wheel turns
// and mouse moves across every scene, through the input layer and the UI pointer path only, biased
// toward what is on screen (the buttons a pointer reaches, the animals in view, the scope and the
// trigger; in a level it lends its hands to the bot hunter now and then). Every so often it walks
// home: from wherever it is it must reach the main menu by visible controls within kHomeSeconds.
// After every frame it checks the game's invariants (HuntInvariants) and stops at the first that
// breaks, naming the seed, the frame and the invariant.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "bot/BotHands.h"
#include "bot/BotHunter.h"
#include "bot/HuntInvariants.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace bot {

class MonkeyPlayer {
public:
    // Real seconds the walk home may take: a level's end reveal, its panels and the loads included.
    static constexpr double kHomeSeconds = 90.0;

    MonkeyPlayer(uint32_t seed, double seconds, std::FILE* out = stdout);

    // Plays from the engine's input hook and checks from its end-of-frame hook.
    void Attach(platform::Engine& engine);

    // "" while every invariant held; else what broke, with the seed and the frame.
    const std::string& fault() const { return fault_; }
    uint32_t seed() const { return seed_; }

private:
    void Tick();
    void AfterFrame();
    void Wander(const std::string& scene);
    void GoHome(const std::string& scene);
    void Level();
    // A random control a pointer reaches now (or, with `home`, the one that leads back the most).
    platform::GameObject* PickControl(bool home, platform::Vector2& at);
    void RandomKey();
    bool ExitAsked() const;
    void Stop(const std::string& why);
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

    enum class Mode { Wander, Hunt, Home };

    uint32_t seed_;
    double seconds_;
    std::FILE* out_;
    std::mt19937 rng_;
    platform::Engine* engine_ = nullptr;
    BotHands hands_;
    BotHunter hunter_;
    HuntInvariants invariants_;
    Mode mode_ = Mode::Wander;
    double modeEnds_ = 0;      // real seconds when the mode ends (Home: when it is late)
    double homeStarted_ = 0;
    int homes_ = 0;
    int levels_ = 0, kills_ = 0, lastKilled_ = 0;
    bool stopped_ = false;
    std::string fault_;
};

}  // namespace bot
