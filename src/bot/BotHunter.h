#pragma once
// The bot's play inside a running level: picks the nearest live animal, walks and turns toward it
// until a vital zone is in sight, raises the scope, holds its breath, lays the crosshair on the
// zone, fires when the aim indicator turns green, waits out the follow shot, and reloads when the
// rifle is empty. It decides by reading the scene; it acts only through its hands.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace game {
class Gun;
class FPSController;
}  // namespace game

namespace bot {

class BotHands;

class BotHunter {
public:
    // A shot that rates or damages an animal counts as a hit.
    struct Stats {
        int shots = 0, hits = 0;
    };

    // A new level: counts and the current target are forgotten.
    void Reset();
    // One decision; call every frame while the level's clock runs.
    void Tick(BotHands& hands);
    const Stats& stats() const { return stats_; }
    // Each shot and its outcome on stderr (--autoplay-trace).
    static inline bool trace = false;

    // Beyond this the bot walks closer before it shoots.
    static constexpr float kShotRange = 180.f;

private:
    enum class Phase { Seek, Fired };
    struct Sight {
        platform::GameObject* animal = nullptr;
        platform::Vector3 aim{0.f};
        float distance = 0.f;
        std::string zone;
    };

    bool FindSight(platform::Vector3 eye, Sight& out) const;
    platform::GameObject* NearestAnimal(platform::Vector3 from) const;
    // Queues the mouse motion that turns the view onto `point`; false once it already looks there.
    bool TurnToward(game::FPSController& view, platform::Vector3 point, float toleranceDegrees, bool level,
                    BotHands& hands) const;
    void Seek(game::FPSController& view, game::Gun& gun, BotHands& hands);

    Phase phase_ = Phase::Seek;
    Stats stats_;
    platform::Ref<platform::GameObject> target_;
    int hpBefore_ = 0, killsBefore_ = 0;
    int aimPasses_ = 0;
    int firedFrames_ = 0;
    bool hit_ = false;
    float shotDistance_ = 0.f;
    std::string shotZone_;
};

}  // namespace bot
