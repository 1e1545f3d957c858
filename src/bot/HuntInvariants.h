#pragma once
// What must hold after every frame of the game, whatever a player pressed: the tireless player
// (`--monkey`) checks these and stops at the first that breaks.
//  - the time scale agrees with the state: a panel up holds its own scale, play runs at 1 or a
//    shot's slow motion, the menus at 1; the physics step goes with the speed;
//  - the kill counter never passes the level's target by more than the kills of the frame that
//    reached it; coins and progress never go down except by a purchase;
//  - no non-finite position or rotation, no error line in the log, no animal below the ground or
//    outside the land;
//  - a level's end raises the progress at most once;
//  - a restart's loading bar stands alone (no end or pause panel comes up with it) and finishes.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/LogCapture.h"

namespace platform {
class Engine;
}

namespace bot {

class HuntInvariants {
public:
    // Metres an animal may sink under the ground or stray past the land's edge (a corpse settling).
    static constexpr float kGroundSlack = 2.f;
    // Real seconds a restart's loading bar may take: 8 s to fill, half a second more to reload.
    static constexpr double kLoadingSeconds = 12.0;
    // Physics steps a 60th of a second of game time may need at the step set now.
    static constexpr float kMaxPhysicsStepsAFrame = 100.f;

    // A scene was just made (a level played again starts a new visit).
    void SceneLoaded();
    // "" while everything holds, else the first broken invariant in words.
    std::string Check(platform::Engine& engine);

private:
    std::string TimeScale() const;
    std::string Counters();
    std::string Progress();
    std::string World(platform::Engine& engine) const;
    std::string Log();
    std::string Loading();

    platform::LogCapture log_;
    bool first_ = true;
    int coins_ = 0;
    std::map<std::string, int> progress_;  // Unlocked, Unlocked1 and the rifles owned
    int raises_ = 0;                       // progress raised in this visit of the level
    int killsAtTarget_ = -1;               // the kill counter on the frame it reached the target
    bool levelStarts_ = false;             // the first check since a scene was made
    double loadingSince_ = -1.0;           // real time the loading panel came up, −1 while it is away
};

}  // namespace bot
